// A small stand-in for libFuzzer's driver, for compilers without it: runs a fuzz target's
// LLVMFuzzerTestOneInput on every file of its seed corpus, then on random mutations of
// them (bit flips, interesting bytes and numbers, the dictionary's tokens, cuts, copies
// and splices) for the time it is given. Without coverage it steers by nothing; with the
// sanitizers it still finds what breaks on inputs near real files.
//
//   driver [-seconds=N] [-seed=N] [-max_len=N] [-timeout=N] [-dict=FILE]
//          [-artifact=FILE] CORPUS_FOLDER...
//
// An input that fails (a sanitizer's report, an abort, a signal, longer than the timeout)
// is written to the artifact file (default ./fuzz-failure) before the program ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

std::string gArtifact = "fuzz-failure";
const std::string* gCurrent = nullptr;

// Writes the input being run, with calls that are safe in a signal handler.
void WriteCurrent() {
  if (!gCurrent) return;
  const int fd = ::open(gArtifact.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const char* p = gCurrent->data();
  std::size_t left = gCurrent->size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= std::size_t(n);
  }
  ::close(fd);
  static const char kSaid[] = "fuzz driver: the failing input is in the artifact file\n";
  [[maybe_unused]] const ssize_t said = ::write(2, kSaid, sizeof kSaid - 1);
}

void OnSignal(int sig) {
  if (sig == SIGALRM) {
    static const char kTimeout[] = "fuzz driver: an input ran longer than the timeout\n";
    [[maybe_unused]] const ssize_t said = ::write(2, kTimeout, sizeof kTimeout - 1);
  }
  WriteCurrent();
  ::signal(sig == SIGALRM ? SIGABRT : sig, SIG_DFL);
  ::raise(sig == SIGALRM ? SIGABRT : sig);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tokens of a libFuzzer dictionary: one quoted string a line, with \\, \" and \xNN.
std::vector<std::string> ReadDictionary(const fs::path& p) {
  std::vector<std::string> tokens;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    std::string token;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (line[i] != '\\' || i + 1 >= close) {
        token += line[i];
        continue;
      }
      const char e = line[++i];
      if (e == 'x' && i + 2 < close) {
        token += char(std::stoi(line.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        token += e;
      }
    }
    if (!token.empty()) tokens.push_back(token);
  }
  return tokens;
}

class Mutator {
 public:
  Mutator(uint64_t seed, std::vector<std::string> dictionary)
      : random_(seed), dictionary_(std::move(dictionary)) {}

  std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::size_t maxLen) {
    const int steps = 1 + int(Below(5));
    for (int i = 0; i < steps; ++i) Step(s, corpus);
    if (s.size() > maxLen) s.resize(maxLen);
    return s;
  }

 private:
  uint64_t Below(uint64_t n) { return n == 0 ? 0 : random_() % n; }

  void Step(std::string& s, const std::vector<std::string>& corpus) {
    static const char* const kNumbers[] = {
        "0",          "-1",  "1e999",  "-1e999", "4294967295", "4294967296",
        "2147483648", "nan", "1e-999", "65535",  "-0",         "99999999999999999999"};
    const std::size_t at = Below(s.size() + 1);
    switch (Below(9)) {
      case 0:  // a bit flipped
        if (!s.empty()) s[Below(s.size())] ^= char(1 << Below(8));
        break;
      case 1: {  // an interesting byte
        static const char kBytes[] = {0,   '\x7f', '\xff', '\x80', '\n', '\r', ' ', '/',
                                      '-', '"',    '[',    '{',    '}',  ']',  '<', '>'};
        if (!s.empty()) s[Below(s.size())] = kBytes[Below(sizeof kBytes)];
        break;
      }
      case 2:  // a token of the dictionary
        if (!dictionary_.empty()) s.insert(at, dictionary_[Below(dictionary_.size())]);
        break;
      case 3:  // a number that breaks parsers
        s.insert(at, kNumbers[Below(std::size(kNumbers))]);
        break;
      case 4: {  // a range cut out
        const std::size_t n =
            Below(std::min<std::size_t>(s.size() - std::min(at, s.size()), 64) + 1);
        s.erase(std::min(at, s.size()), n);
        break;
      }
      case 5: {  // a range copied somewhere else
        if (s.empty()) break;
        const std::size_t from = Below(s.size());
        const std::size_t n = 1 + Below(std::min<std::size_t>(s.size() - from, 256));
        const std::string piece = s.substr(from, n);
        s.insert(Below(s.size() + 1), piece);
        break;
      }
      case 6: {  // spliced with another input
        if (corpus.empty()) break;
        const std::string& other = corpus[Below(corpus.size())];
        const std::size_t from = Below(other.size() + 1);
        s = s.substr(0, at) + other.substr(from);
        break;
      }
      case 7: {  // a 32-bit little-endian field set to an extreme value
        if (s.size() < 4) break;
        static const uint32_t kWords[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe};
        const uint32_t w = kWords[Below(std::size(kWords))];
        const std::size_t p = Below(s.size() - 3);
        for (int k = 0; k < 4; ++k) s[p + std::size_t(k)] = char(w >> (8 * k));
        break;
      }
      default:  // the end cut off
        s.resize(Below(s.size() + 1));
        break;
    }
  }

  std::mt19937_64 random_;
  std::vector<std::string> dictionary_;
};

bool Option(const char* arg, const char* name, std::string& value) {
  const std::size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0) return false;
  value = arg + n;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  std::size_t maxLen = 8192;
  unsigned timeout = 20;
  std::vector<std::string> dictionary;
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string v;
    if (Option(argv[i], "-seconds=", v)) {
      seconds = std::stod(v);
    } else if (Option(argv[i], "-seed=", v)) {
      seed = std::stoull(v);
    } else if (Option(argv[i], "-max_len=", v)) {
      maxLen = std::stoul(v);
    } else if (Option(argv[i], "-timeout=", v)) {
      timeout = unsigned(std::stoul(v));
    } else if (Option(argv[i], "-dict=", v)) {
      dictionary = ReadDictionary(v);
    } else if (Option(argv[i], "-artifact=", v)) {
      gArtifact = v;
    } else if (fs::is_directory(argv[i])) {
      for (const auto& e : fs::directory_iterator(argv[i]))
        if (e.is_regular_file()) corpus.push_back(ReadFile(e.path()));
    } else {
      std::fprintf(stderr, "fuzz driver: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) ::signal(sig, OnSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteCurrent);

  auto run = [&](const std::string& input) {
    gCurrent = &input;
    ::alarm(timeout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ::alarm(0);
    gCurrent = nullptr;
  };
  for (const std::string& input : corpus) run(input);
  std::printf("fuzz driver: %zu seed inputs ran, seed %llu\n", corpus.size(),
              static_cast<unsigned long long>(seed));
  if (corpus.empty()) corpus.emplace_back();

  Mutator mutator(seed, dictionary);
  std::mt19937_64 pick(seed ^ 0x9e3779b97f4a7c15ull);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint64_t runs = 0;
  while (std::chrono::steady_clock::now() < stop) {
    const std::string input = mutator.Mutate(corpus[pick() % corpus.size()], corpus, maxLen);
    run(input);
    ++runs;
  }
  std::printf("fuzz driver: %llu mutated inputs ran in %.0f s, no failure\n",
              static_cast<unsigned long long>(runs), seconds);
  return 0;
}
