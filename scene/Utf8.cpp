// UTF-8 decoding and encoding.
#include "scene/Utf8.h"

#include <cstdint>

namespace orvel {

// The caller must keep i below s.size(), as the first byte is read unchecked. Every failure moves
// i by exactly one, so the bytes after a bad one are tried afresh.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  int len = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + len > s.size()) {
    ++i;
    return std::nullopt;
  }
  // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Smallest value allowed for each length, indexed by len. C1 BF gives 0x7F, below 0x80, so it is
  // refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += len;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0x416 becomes D0 96.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // The loop has no step of its own because NextCodePoint advances i on every path. A cut-short E2
  // 82 gives two question marks, one per byte.
  for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i).value_or(U'?'));
  return out;
}

std::string EncodeUtf8(const std::vector<char32_t>& codePoints) {
  std::string s;
  for (char32_t c : codePoints) AppendUtf8(s, c);
  return s;
}

}  // namespace orvel
