// Whole-number arguments of the orvel-scene subcommands.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvel::tool {

// The decimal number that is the whole of s, without a sign, when it lies in lo..hi.
inline std::optional<int32_t> ParseWholeNumber(std::string_view s, int32_t lo, int32_t hi) {
  if (s.empty() || s[0] == '+' || s[0] == '-') return std::nullopt;
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace orvel::tool
