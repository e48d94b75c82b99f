// Numbers in the text formats (ASCII STL, OBJ, MTL, ASCII PLY, 3MF): the shortest text
// that reads back to the same float, with "." whatever the locale; whole numbers plain.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace orvel::exchange::detail {

inline void AppendNumber(std::string& out, float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(r.ptr - buf));
}

inline void AppendWhole(std::string& out, uint64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(r.ptr - buf));
}

inline void AppendNumbers(std::string& out, std::initializer_list<float> values) {
  bool first = true;
  for (float v : values) {
    if (!first) out += ' ';
    first = false;
    AppendNumber(out, v);
  }
}

}  // namespace orvel::exchange::detail
