// A plain model reader for checking the fast one: the byte-by-byte walk of the model file
// format, each number converted on its own from its whole text.
#pragma once

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/Model.h"

namespace orvel::fuzz {

struct ReferenceModel {
  std::vector<ModelRow> rows;  // length \ 32 + 101 rows
  int32_t count = 0;           // length \ 32
  bool ok = true;              // false after a failure; rows then hold what came before
};

// The value of a number's text: tabs play no part, carriage returns before it are
// skipped, then a sign, digits, a decimal part and an exponent as far as they go. No
// digits give 0. `ok` is false for a value beyond a double's range.
inline double ReferenceNumber(std::string_view text, bool& ok) {
  std::string s;
  for (char c : text)
    if (c != '\t') s.push_back(c);
  std::size_t p = 0;
  while (p < s.size() && s[p] == '\r') ++p;
  std::string clean;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) clean.push_back(s[p++]);
  bool digits = false;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') clean.push_back(s[p++]), digits = true;
  if (p < s.size() && s[p] == '.') {
    clean.push_back(s[p++]);
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') clean.push_back(s[p++]), digits = true;
  }
  if (!digits) return 0;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    std::size_t q = p + 1;
    std::string exponent = "e";
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) exponent.push_back(s[q++]);
    if (q < s.size() && s[q] >= '0' && s[q] <= '9') {
      while (q < s.size() && s[q] >= '0' && s[q] <= '9') exponent.push_back(s[q++]);
      clean += exponent;
    }
  }
  errno = 0;
  const double v = std::strtod(clean.c_str(), nullptr);  // the C locale: "." is the point
  if (errno == ERANGE && std::isinf(v)) ok = false;
  return v;
}

inline ReferenceModel ReadReference(std::string_view bytes) {
  ReferenceModel m;
  const std::size_t n = bytes.size();
  m.count = static_cast<int32_t>(n / 32);
  m.rows.assign(n / 32 + 101, ModelRow{});
  std::size_t row = 0;
  int column = 0;
  std::string text;
  for (char c : bytes) {
    if (c == '\n') {
      ++row;
    } else if (c == ' ') {
      bool ok = true;
      const double v = ReferenceNumber(text, ok);
      if (!ok || row >= m.rows.size()) {
        m.ok = false;
        return m;
      }
      // Stored as the rows hold numbers: Singles, the flag kept apart from 0 and 2.
      m.rows[row].Values[column] = column == 0 ? ModelFlag(v) : ModelSingle(v);
      column = (column + 1) % 4;
      text.clear();
    } else {
      text.push_back(c);
    }
  }
  return m;
}

}  // namespace orvel::fuzz
