// Number texts: read-outs, print-style texts, the angle text and regional parsing.
#include "scene/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orvel {
namespace {

// With no precision given, to_chars writes the fewest digits that read back to the same T. The
// type therefore matters: 0.1f gives "0.1", while the same value widened to double would give
// "0.10000000149011612".
template <class T>
std::string ShortestFixed(T v, char sep) {
  if (v == 0) return "0";  // also turns -0 into "0"
  // Fixed form can be long: the largest double has 309 digits, and the smallest need more than 320
  // places after the point.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) {
    end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  }
  std::string s(buf, end);
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// Formats |v| with `digits` significant digits, trailing zeros dropped. Fixed form
// while the decimal exponent lies in [-4, maxExp), else d.dddE+XX.
std::string Significant(double v, int digits, int maxExp, bool zeroBeforePoint, char sep) {
  // The sign is dropped here, so PrintText and AngleText each put their own in front.
  const double a = std::fabs(v);
  if (a == 0) return "0";
  char buf[64];
  // Rounding happens before the exponent is read, so a carry is already counted: 9.9999999 at
  // seven digits prints as 1.000000e+01 and comes out as "10".
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
  // buf: d.ddddde[+-]XX
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mant += *p;
  const int exp = std::atoi(p + 1);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();

  std::string out;
  if (exp >= -4 && exp < maxExp) {
    if (exp >= 0) {
      // No digits are left for a fraction, so zeros fill up to the units place: 1500 has mant "15"
      // and exp 3, giving "15" + "00".
      if (static_cast<int>(mant.size()) <= exp + 1) {
        out = mant + std::string(exp + 1 - mant.size(), '0');
      } else {
        out = mant.substr(0, exp + 1) + sep + mant.substr(exp + 1);
      }
    } else {
      // The exponent gives the zeros after the point: 0.05 has exp -2, so one zero precedes the
      // "5".
      out = (zeroBeforePoint ? "0" : "") + std::string(1, sep) +
            std::string(static_cast<size_t>(-exp - 1), '0') + mant;
    }
  } else {
    out = mant.substr(0, 1);
    if (mant.size() > 1) out += sep + mant.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

double RoundHalfEven(double v) {
  // For an infinity, v - f below would be NaN, so such values go back unchanged.
  if (!std::isfinite(v)) return v;
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff < 0.5) return f;
  if (diff > 0.5) return f + 1;
  // On a tie the even one of f and f + 1 wins: 2.5 gives 2, 3.5 gives 4, and -2.5 (f = -3) gives
  // -2.
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::string ShortestText(double v, char sep) { return ShortestFixed(v, sep); }
std::string ShortestText(float v, char sep) { return ShortestFixed(v, sep); }

std::string PrintText(double v) {
  if (std::isnan(v)) return " NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : " Infinity";
  return (v < 0 ? "-" : " ") + Significant(v, 15, 15, false, '.');
}

// Seven digits hide the noise of widening a float to double. From 1e7 upward the text turns to
// exponent form.
std::string AngleText(float v, char sep) {
  if (!std::isfinite(v)) return "0";
  return (v < 0 ? "-" : "") + Significant(v, 7, 7, true, sep);
}

// Rewrites the text into the form from_chars takes, with "." as the point, so the result depends
// on `sep` and not on the process locale.
std::optional<double> ParseRegionalNumber(std::string_view text, char sep) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string s;
  size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) {
    // A leading plus is accepted but not copied, because from_chars refuses one.
    if (text[i] == '-') s += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < e; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      s += c;
    } else if (c == sep && !point) {
      point = true;
      s += '.';
    } else {
      break;
    }
  }
  // "5," and ",5" both pass; a sign or separator alone does not.
  if (!digits) return std::nullopt;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    s += 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s += text[i++];
    bool expDigits = false;
    for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i) {
      s += text[i];
      expDigits = true;
    }
    if (!expDigits) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is not a number we can hold. Tell them apart by
    // the decimal exponent of the first significant digit.
    const size_t ePos = s.find('e');
    // from_chars leaves v untouched when out of range, so the size is worked out from the text.
    const long exp = ePos == std::string::npos ? 0 : std::strtol(s.c_str() + ePos + 1, nullptr, 10);
    // Place of the first significant digit: 3 for "123", -1 for "0.5", -3 for "0.001". Added to
    // the exponent, "1e400" gives 401 and fails, while "1e-400" gives -399 and reads as 0.
    long lead = 0;
    bool seen = false, afterPoint = false;
    for (size_t k = 0; k < (ePos == std::string::npos ? s.size() : ePos); ++k) {
      const char c = s[k];
      if (c == '.') {
        afterPoint = true;
        continue;
      }
      if (c < '0' || c > '9') continue;
      if (!seen && c == '0') {
        if (afterPoint) --lead;
        continue;
      }
      if (!seen) {
        seen = true;
        if (afterPoint) --lead;
      }
      if (seen && !afterPoint) ++lead;
    }
    if (exp + lead > 0) return std::nullopt;
    return 0.0;
  }
  if (ec != std::errc()) return std::nullopt;
  return v;
}

std::optional<float> ParseRegionalSingle(std::string_view text, char sep) {
  const auto d = ParseRegionalNumber(text, sep);
  if (!d) return std::nullopt;
  // Checked before the cast, since converting a double beyond float's range is undefined.
  if (std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*d);
}

// Must accept the same texts as ParseRegionalNumber, so a change to either grammar belongs in
// both.
NumberText ClassifyNumberText(std::string_view text, char sep) {
  // The reader's grammar as states: blanks, sign, mantissa (digits with at most one
  // separator), then an exponent (e, sign, digits), then blanks.
  enum State { kLead, kSign, kMantissa, kExpMark, kExpSign, kExpDigits, kTrail } st = kLead;
  bool digits = false, point = false;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    switch (st) {
      case kLead:
        if (IsBlank(c)) break;
        if (c == '+' || c == '-') {
          st = kSign;
          break;
        }
        [[fallthrough]];
      case kSign:
      case kMantissa:
        if (digit) {
          digits = true;
          st = kMantissa;
          break;
        }
        if (c == sep && !point) {
          point = true;
          st = kMantissa;
          break;
        }
        if (st == kMantissa && digits && (c == 'e' || c == 'E')) {
          st = kExpMark;
          break;
        }
        // A blank ends the number only once a digit was seen; after a bare sign or separator no
        // further typing could complete it.
        if (st == kMantissa && digits && IsBlank(c)) {
          st = kTrail;
          break;
        }
        return NumberText::kNoNumber;
      case kExpMark:
        if (c == '+' || c == '-') {
          st = kExpSign;
          break;
        }
        [[fallthrough]];
      case kExpSign:
      case kExpDigits:
        if (digit) {
          st = kExpDigits;
          break;
        }
        if (st == kExpDigits && IsBlank(c)) {
          st = kTrail;
          break;
        }
        return NumberText::kNoNumber;
      case kTrail:
        if (IsBlank(c)) break;
        return NumberText::kNoNumber;
    }
  }
  // The separator alone also reaches kMantissa, hence the digits test; kTrail is entered only from
  // a finished number.
  const bool complete = (st == kMantissa && digits) || st == kExpDigits || st == kTrail;
  return complete ? NumberText::kComplete : NumberText::kUnfinished;
}

}  // namespace orvel
