// Encoding of 24-bit BMP files from bottom-up RGB rows, as the view read-back delivers them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "scene/Result.h"

namespace orvel {

inline constexpr int kBmpHeaderBytes = 58;  // file header, info header, one zero colour entry

// Bytes per stored row: width × 3 rounded up to a multiple of 4.
int64_t BmpRowStride(int32_t width);

// The 14-byte file header, the 40-byte information header and the four zero bytes of
// the colour-table entry for a picture of width × height pixels.
std::array<uint8_t, kBmpHeaderBytes> BmpHeaders(int32_t width, int32_t height);

// The length of the whole file for a picture of width × height pixels; fails for a size
// that is not positive or too large for the file's fields.
Result<std::size_t> BmpFileSize(int32_t width, int32_t height);

// Makes a whole file in place: `file` is BmpFileSize bytes whose pixel part (from byte
// kBmpHeaderBytes on) holds the rows as the view's read-back gives them, bottom row first,
// each pixel red, green, blue, padding bytes anything. Writes the headers, turns the
// pixels into blue, green, red and zeroes the padding, using no other buffer.
Status EncodeBmpInPlace(int32_t width, int32_t height, std::span<uint8_t> file);

// The whole file for `rgb`: height rows of BmpRowStride(width) bytes, bottom row first,
// each pixel red, green, blue. Pixels are written blue, green, red; padding bytes are 0.
// Fails for a size that is not positive, too large for the file's fields, or for a
// buffer shorter than the rows.
Result<std::vector<uint8_t>> EncodeBmp(int32_t width, int32_t height, std::span<const uint8_t> rgb);

}  // namespace orvel
