// Windows-1251 <-> UTF-8 conversion tables.
#include "scene/Cp1251.h"

#include <array>
#include <cstdint>
#include <optional>

#include "scene/Utf8.h"

namespace orvel {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The upper quarter needs no table because both ranges run in step: 0xE0 gives 0x0410 + 0x20 =
// U+0430.
char32_t ToCodePoint(uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

// Inverse of ToCodePoint. The result is an int so that -1, for a character without a byte, stays
// distinct from byte 0xFF. U+2116 is entry 57 of kHigh and gives 0x80 + 57 = 0xB9.
int ToByte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(0xC0 + (c - 0x0410));
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes per character is an estimate, not a limit: U+20AC takes three in UTF-8, and the
  // string then grows.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) AppendUtf8(out, ToCodePoint(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no step of its own; NextCodePoint moves i forward.
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextCodePoint(utf8, i);
    const int b = c ? ToByte(*c) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

// Walks the text exactly as Utf8ToCp1251 does, which appends one byte per step, "?" included. The
// two loops must stay alike for the count to hold.
size_t Cp1251Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size();) {
    (void)NextCodePoint(utf8, i);
    ++n;
  }
  return n;
}

}  // namespace orvel
