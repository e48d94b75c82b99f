// Pure rules of the screensaver.
#include "saver/SaverLogic.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "scene/Numbers.h"
#include "scene/UserFolders.h"

namespace orvel::saver {

// Holds the screensaver's decisions as functions without stored state: text to mode, speeds and
// settings to text and back, the spin step, and the file search. For the mode, "/s" runs, while
// "/S" or a single character gives kNone.
SaverMode CommandMode(std::string_view commandLine) {
  if (commandLine.size() < 2) return SaverMode::kNone;
  switch (commandLine[1]) {
    case 'c': return SaverMode::kSettings;
    case 's': return SaverMode::kRun;
    default: return SaverMode::kNone;
  }
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) out += ' ';
    out += argv[i];
  }
  return out;
}

std::string SpeedText(int value) { return PrintText(value / 10.0); }

int SpeedBarValue(float speed) {
  // Ties go to even: 0.25 gives 2.5 and so 2.
  const double v = RoundHalfEven(static_cast<double>(speed * 10.0f));
  if (!(v > 0)) return 0;  // also NaN
  if (v > 32767) return 32767;
  return static_cast<int>(v);
}

float SpinStep(float angle, float speed) {
  float a = static_cast<float>(angle + speed);
  // 299998.5 + 1.5 gives 300000 and so 0.
  if (a == 300000.0f) a = 0.0f;
  return a;
}

std::string SettingText(float v, char sep) { return ShortestText(v, sep); }

float SettingValue(std::string_view text, char sep) {
  return ParseRegionalSingle(text, sep).value_or(0.0f);
}

namespace {
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = dir / fs::path(std::string(name));
  // The error_code overload returns false instead of throwing, so a missing folder ends as
  // nullopt.
  if (fs::is_regular_file(exact, ec)) return exact;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code fe;
    // The check has its own error code, because the loop stops once ec is set and one unreadable
    // entry must not end the search.
    if (SameNoCase(p.filename().string(), name) && fs::is_regular_file(p, fe)) found.push_back(p);
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());  // the same pick on every run
  return found.front();
}

std::optional<std::filesystem::path> FindSceneFile(const std::filesystem::path& programDir) {
  // A scene beside the program wins over an exported one.
  if (auto beside = FindFileNoCase(programDir, "Basa.dll")) return beside;
  const std::filesystem::path exported = UserExportFolder();
  // With an empty folder the joined path would be the bare file name, looked up in the current
  // directory.
  if (exported.empty()) return std::nullopt;
  return FindFileNoCase(exported, "Basa.dll");
}

}  // namespace orvel::saver
