// Colours as the scene file and the forms keep them: one number, red + 256 green + 65536
// blue (red in the low byte), and its three bytes back.
#pragma once

#include <cstdint>

namespace orvel {

// The packed form of three bytes 0..255.
constexpr int32_t PackRgb(int32_t red, int32_t green, int32_t blue) {
  return red + 256 * green + 65536 * blue;
}

// The bytes of a packed colour; whatever lies above the blue byte is left out.
constexpr int32_t RedOf(int64_t packed) { return static_cast<int32_t>(packed & 0xFF); }
constexpr int32_t GreenOf(int64_t packed) { return static_cast<int32_t>((packed >> 8) & 0xFF); }
constexpr int32_t BlueOf(int64_t packed) { return static_cast<int32_t>((packed >> 16) & 0xFF); }

}  // namespace orvel
