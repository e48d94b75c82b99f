// Point-list model file reader: bytes to rows, numbers read with "." as the decimal point.
#include "exchange/ModelFile.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/MemoryLimit.h"
#include "scene/AtomicWrite.h"

namespace orvel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rough decimal order of magnitude of a mantissa and exponent, to tell an overflow from
// an underflow when the conversion reports a value out of range.
long long DecimalOrder(std::string_view mantissa, long long exponent) {
  std::size_t i = 0;
  if (i < mantissa.size() && (mantissa[i] == '+' || mantissa[i] == '-')) ++i;
  long long intDigits = 0;
  bool seenNonZero = false;
  for (; i < mantissa.size() && IsDigit(mantissa[i]); ++i) {
    if (mantissa[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (intDigits > 0) return intDigits - 1 + exponent;
  long long zeros = 0;
  if (i < mantissa.size() && mantissa[i] == '.') {
    for (++i; i < mantissa.size() && mantissa[i] == '0'; ++i) ++zeros;
  }
  return exponent - zeros - 1;
}

}  // namespace

namespace {

// The conversion of a number's text that holds no tab (tabs are taken out beforehand).
Result<double> NumberWithoutTabs(std::string_view s, std::string_view original) {
  // A carriage return left over from a CR LF line end starts the next number's text.
  std::size_t p = 0;
  while (p < s.size() && s[p] == '\r') ++p;

  const std::size_t start = p;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  const std::size_t digitsFrom = p;
  std::size_t digits = 0;
  while (p < s.size() && IsDigit(s[p])) ++p, ++digits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && IsDigit(s[p])) ++p, ++digits;
  }
  if (digits == 0) return 0.0;
  const std::size_t mantissaEnd = p;

  long long exponent = 0;
  std::size_t end = mantissaEnd;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    std::size_t q = p + 1;
    bool negative = false;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) negative = s[q++] == '-';
    if (q < s.size() && IsDigit(s[q])) {
      while (q < s.size() && IsDigit(s[q])) {
        if (exponent < 1000000000) exponent = exponent * 10 + (s[q] - '0');
        ++q;
      }
      if (negative) exponent = -exponent;
      end = q;
    }
  }

  // from_chars takes no leading '+'; the sign is applied afterwards.
  const bool negative = s[start] == '-';
  const char* first = s.data() + digitsFrom;
  const char* last = s.data() + end;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view mantissa(s.data() + digitsFrom, mantissaEnd - digitsFrom);
    if (DecimalOrder(mantissa, exponent) > 0)
      return Result<double>::Fail("number out of range: " + std::string(original));
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc() || ptr != last) return 0.0;  // cannot happen after the scan above
  return negative ? -value : value;
}

// `text` with the bytes drop1 and drop2 left out, into `buffer`, which the reader reuses
// so that its numbers cost no allocation.
std::string_view Without(std::string_view text, char drop1, char drop2, std::string& buffer) {
  buffer.clear();
  for (char c : text)
    if (c != drop1 && c != drop2) buffer.push_back(c);
  return buffer;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual number of a model file: digits with an optional decimal part, ended by a
// space, at most 2^53 as an integer of all its digits and at most 22 decimals. Both the
// digits and the power of ten are then exact doubles, so their quotient is the correctly
// rounded value, the same that from_chars gives. Returns the space, or null for any other
// text.
const char* ShortDecimal(const char* p, const char* end, double& value) {
  uint64_t m = 0;
  int digits = 0, decimals = 0;
  for (; p < end && IsDigit(*p) && digits < 19; ++p, ++digits) m = m * 10 + uint64_t(*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p) && digits < 19; ++p, ++digits, ++decimals)
      m = m * 10 + uint64_t(*p - '0');
  }
  if (p == end || *p != ' ' || digits == 0 || m > (uint64_t(1) << 53) || decimals > 22)
    return nullptr;
  value = double(m) / kExactPowersOfTen[decimals];
  return p;
}

// The file length \ 32 is the row count and + 100 the last row's index, both Longs.
bool ModelSizeFits(std::uintmax_t n) { return n / 32 <= std::uintmax_t(INT32_MAX) - 100; }

Status TooLarge(std::uintmax_t n) {
  return Status::Fail("a model file of " + std::to_string(n) + " bytes is too large");
}

}  // namespace

Result<double> ModelNumber(std::string_view text) {
  // Tabs play no part anywhere in a number.
  if (text.find('\t') == std::string_view::npos) return NumberWithoutTabs(text, text);
  std::string buffer;
  return NumberWithoutTabs(Without(text, '\t', '\t', buffer), text);
}

namespace {

bool& LargePagesWanted() {
  static bool on = false;
  return on;
}

// Rows in 2 MB pages zero with one fault each instead of 512, but on a virtual machine the
// first touch of such a page can cost the kernel far more: over 15 loads of 5M points
// neither the median nor the worst favoured them, so the rows stay in the usual pages
// unless SetLargePages asks otherwise. The system may say no; the rows work either way.
void AskForLargePages(void* data, std::size_t bytes) {
  if (!LargePagesWanted()) return;
  constexpr uintptr_t kLarge = uintptr_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The reader's walk over the text, in pieces: each piece ends right after a space (or is
// the last of the file), so every number's text lies whole in one piece. The row, the
// column and the rows filled so far carry over from piece to piece.
class ModelTextReader {
 public:
  // Sizes the rows for a file of `n` bytes; `n` must fit (ModelSizeFits).
  ModelTextReader(std::size_t n, ModelData& out) : n_(n), out_(out) {
    out.Count = static_cast<int32_t>(n / 32);
    const std::size_t count = n / 32 + 101;
    out.Rows.clear();
    out.Rows.reserve(count);
    AskForLargePages(out.Rows.data(), count * sizeof(ModelRow));
    out.Rows.resize(count);
    lastRow_ = out.Rows.size() - 1;
    rows_ = out.Rows.data();
  }

  // Reads one piece. Returns false with `status` set when the file fails, and false with
  // an ok status at a text that no space ends (the end of the reading).
  bool Read(std::string_view piece, Status& status);

 private:
  Status Overflow() const {
    return Status::Fail("line " + std::to_string(row_ + 1) + ": more rows than the " +
                        std::to_string(out_.Rows.size()) + " a file of " + std::to_string(n_) +
                        " bytes holds");
  }
  void Store(double v) {
    rows_[row_].Values[column_] = column_ == 0 ? ModelFlag(v) : ModelSingle(v);
    column_ = (column_ + 1) & 3;
  }

  std::size_t n_;
  ModelData& out_;
  std::size_t lastRow_ = 0;
  ModelRow* rows_ = nullptr;
  std::size_t row_ = 0;
  int column_ = 0;
  std::string buffer_;  // the slow path's text, reused
};

bool ModelTextReader::Read(std::string_view piece, Status& status) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  // Each pass reads the text of one number up to its space. A line feed never joins the
  // text, so the ones at the start of a number (the usual place, after the last number of
  // a row) only move the row on. A clean number (digits with an optional sign, a point
  // and an exponent, ended by the space) is converted in place; any other text goes the
  // exact way: the whole text up to the space, line feeds left out, through ModelNumber.
  while (p < end) {
    while (p < end && *p == '\n') ++row_, ++p;
    if (p == end) break;
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (q < end && (IsDigit(*q) || *q == '.')) {
      double value = 0;
      if (const char* after = ShortDecimal(q, end, value)) {
        if (row_ > lastRow_) return status = Overflow(), false;
        Store(negative ? -value : value);
        p = after + 1;
        continue;
      }
      const auto [ptr, ec] = std::from_chars(q, end, value, std::chars_format::general);
      if (ec == std::errc() && ptr < end && *ptr == ' ') {
        if (row_ > lastRow_) return status = Overflow(), false;
        Store(negative ? -value : value);
        p = ptr + 1;
        continue;
      }
    }
    // The exact way: collect up to the next space; the line feeds met on the way count.
    const char* space = static_cast<const char*>(std::memchr(p, ' ', std::size_t(end - p)));
    if (!space) return status = Status::Ok(), false;  // a text with no space is never stored
    const std::string_view raw(p, std::size_t(space - p));
    std::size_t feeds = 0;
    for (char c : raw) feeds += c == '\n';
    const std::string_view text = feeds ? Without(raw, '\n', '\n', buffer_) : raw;
    row_ += feeds;
    if (row_ > lastRow_) return status = Overflow(), false;
    const Result<double> v = ModelNumber(text);
    if (!v)
      return status = Status::Fail("line " + std::to_string(row_ + 1) + ": " + v.error()), false;
    Store(v.value());
    p = space + 1;
  }
  return true;
}

}  // namespace

Status ReadModel(std::string_view bytes, ModelData& out) {
  if (!ModelSizeFits(bytes.size())) return TooLarge(bytes.size());
  ModelTextReader reader(bytes.size(), out);
  Status st;
  reader.Read(bytes, st);
  return st;
}

namespace {

// The read buffer's first size.
constexpr std::size_t kReadBuffer = std::size_t(1) << 18;

// Closes a file descriptor when it goes.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads a regular file of `size` bytes (its size when opened) into `data` in pieces
// through one small buffer, so that the file's bytes never sit in memory beside the rows.
// A file that grows or shrinks meanwhile is read as it comes; rows it does not fit fail.
Status ReadPieces(int fd, std::uintmax_t size, const std::filesystem::path& path, ModelData& data) {
  ModelTextReader reader(static_cast<std::size_t>(size), data);
  std::vector<char> buffer(kReadBuffer);
  std::size_t held = 0;  // bytes at the start of the buffer after the last space read
  Status st;
  for (;;) {
    if (held == buffer.size()) buffer.resize(2 * buffer.size());  // one long text
    const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Status::Fail(Fault::Of(FaultKind::kCannotRead).File(path).Err(errno));
    }
    if (got == 0) break;
    const std::size_t filled = held + std::size_t(got);
    // The piece runs up to the last space; the rest waits for the bytes that end it.
    const char* base = buffer.data();
    const void* last = memrchr(base + held, ' ', filled - held);
    if (!last) {
      held = filled;
      continue;
    }
    const std::size_t cut = std::size_t(static_cast<const char*>(last) - base) + 1;
    if (!reader.Read(std::string_view(base, cut), st)) return st;
    std::memmove(buffer.data(), base + cut, filled - cut);
    held = filled - cut;
  }
  reader.Read(std::string_view(buffer.data(), held), st);
  return st;
}

Status ReadPointList(const std::filesystem::path& path, ModelData& data,
                     const MemorySources& memory) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Status::Fail(Fault::Of(FaultKind::kReadFolder).File(path));
  // Opened without waiting: a FIFO would wait for a writer, and it and a device could go
  // on for ever. Only a regular file is read.
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  if (file.fd < 0) return Status::Fail(Fault::Of(FaultKind::kCannotOpen).File(path).Err(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    return Status::Fail(Fault::Of(FaultKind::kCannotRead).File(path).Err(errno));
  if (!S_ISREG(info.st_mode)) return Status::Fail(Fault::Of(FaultKind::kNotARegularFile));

  Status st;
  const std::uintmax_t size = std::uintmax_t(info.st_size);
  if (!ModelSizeFits(size)) return TooLarge(size);
  // What the read needs must be there now; beyond it the allocations would not fail but
  // end the program later, or push the desktop into swap.
  if (!FitsInAvailableMemory(ModelReadNeed(size), memory))
    return Status::Fail(Fault::Of(FaultKind::kNotEnoughMemory)
                            .Field("a model file of " + std::to_string(size) + " bytes"));
  posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  st = ReadPieces(file.fd, size, path, data);
  return st;
}

}  // namespace

uint64_t ModelReadNeed(uint64_t size) {
  const uint64_t rows = (size / 32 + 101) * sizeof(ModelRow);
  // The buffer starts at kReadBuffer and doubles each time it fills without a space; for
  // a file without spaces it ends larger than the file, and the last doubling holds the
  // old buffer beside the new one.
  uint64_t buffer = kReadBuffer;
  while (buffer <= size) buffer *= 2;
  return rows + (buffer > kReadBuffer ? buffer + buffer / 2 : buffer);
}

Status ReadModelFile(const std::filesystem::path& path, ModelData& out,
                     const MemorySources& memory) {
  // A file larger than the memory can hold fails like one that cannot be read, with no
  // rows.
  try {
    return ReadPointList(path, out, memory);
  } catch (const std::bad_alloc&) {
    out = {};
    return Status::Fail(Fault::Of(FaultKind::kNotEnoughMemory).Field("reading " + path.string()));
  }
}

void SetLargePages(bool on) { LargePagesWanted() = on; }

}  // namespace orvel
