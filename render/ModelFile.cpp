// Model file reader: bytes to rows, numbers read with "." as the decimal point.
#include "render/ModelFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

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
  // The zeros after the point push the order down: "0.004" has two of them, giving -3 plus the
  // exponent.
  return exponent - zeros - 1;
}

}  // namespace

Result<double> ModelNumber(std::string_view text) {
  // Tabs play no part anywhere in a number.
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\t') s.push_back(c);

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
  // Catches empty text, a lone sign and a lone point; past here s[start] exists and from_chars has
  // a digit to read.
  if (digits == 0) return 0.0;
  const std::size_t mantissaEnd = p;

  long long exponent = 0;
  std::size_t end = mantissaEnd;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    std::size_t q = p + 1;
    bool negative = false;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) negative = s[q++] == '-';
    // An e with no digit after it is not part of the number: "2e+" leaves end at the mantissa and
    // reads as 2.
    if (q < s.size() && IsDigit(s[q])) {
      while (q < s.size() && IsDigit(s[q])) {
        // The cap keeps a long run of digits from overflowing. The result feeds only DecimalOrder,
        // as from_chars reads the exponent from the text itself.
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
    // "1e400" has order 400 and fails, while "1e-400" has order -400 and becomes a zero that keeps
    // its sign.
    if (DecimalOrder(mantissa, exponent) > 0)
      return Result<double>::Fail("number out of range: " + std::string(text));
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc() || ptr != last) return 0.0;  // cannot happen after the scan above
  return negative ? -value : value;
}

// Only a space ends and stores a number. A newline moves to the next row but leaves column and
// text alone, so each line needs four numbers, each followed by a space, to keep the columns
// aligned.
Status ReadModel(std::string_view bytes, ModelData& out) {
  const std::size_t n = bytes.size();
  // A file of 6,400 bytes gets a Count of 200 and 301 rows, so row Count itself exists for
  // GroupModelRows, which walks up to and including it.
  out.Count = static_cast<int32_t>(n / 32);
  out.Rows.assign(n / 32 + 101, ModelRow{});
  const std::size_t lastRow = out.Rows.size() - 1;

  std::size_t row = 0;
  int column = 0;
  long long line = 1;
  std::string text;
  for (char c : bytes) {
    if (c == '\n') {
      ++row;
      ++line;
    } else if (c == ' ') {
      if (row > lastRow)
        return Status::Fail("line " + std::to_string(line) + ": more rows than the " +
                            std::to_string(out.Rows.size()) + " a file of " + std::to_string(n) +
                            " bytes holds");
      const Result<double> v = ModelNumber(text);
      if (!v) return Status::Fail("line " + std::to_string(line) + ": " + v.error());
      out.Rows[row].Values[column] = v.value();
      column = (column + 1) % 4;
      text.clear();
    } else {
      text.push_back(c);
    }
  }
  return Status::Ok();
}

Status LoadModelFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Status::Fail("cannot read " + path.string() + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Fail("cannot open " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Status::Fail("cannot read " + path.string());

  ModelData data;
  const Status st = ReadModel(bytes, data);
  // Rows read before an error are installed too, and the new generation marks buffers made from
  // the earlier rows as stale. The returns above leave the earlier model untouched.
  ModelRows = std::move(data.Rows);
  ModelCount = data.Count;
  ++ModelGeneration;
  return st;
}

}  // namespace orvel
