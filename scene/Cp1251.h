// Windows-1251 <-> UTF-8, for the texts of scene files.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

// Each byte becomes one character; the one unassigned byte 0x98 maps to U+0098 so
// every byte string survives a round trip.
std::string Cp1251ToUtf8(std::string_view bytes);

// Each character becomes one byte; a character the code page lacks, and each byte of
// malformed UTF-8, becomes "?".
std::string Utf8ToCp1251(std::string_view utf8);

// Number of bytes Utf8ToCp1251 would produce.
size_t Cp1251Length(std::string_view utf8);

}  // namespace orvel
