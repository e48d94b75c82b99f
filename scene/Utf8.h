// UTF-8 decoding and encoding, for the texts held in memory as UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// Decodes the sequence at `i` and moves `i` past it. A malformed byte (a stray or missing
// continuation, a cut-short, overlong or surrogate form, a value past U+10FFFF) gives
// nothing and is consumed alone.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

// Appends the UTF-8 form of `c`.
void AppendUtf8(std::string& out, char32_t c);

// The code points of `text`; each malformed byte becomes U+003F "?".
std::vector<char32_t> DecodeUtf8(std::string_view text);

// UTF-8 of code points.
std::string EncodeUtf8(const std::vector<char32_t>& codePoints);

}  // namespace orvel
