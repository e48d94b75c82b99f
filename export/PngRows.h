// The PNG writer of the programs: row by row as the rows are made, so that a tall picture
// never sits whole in memory; libpng at zlib's fastest level (kPngLevel), its bytes handed
// on in pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "export/PictureFilter.h"
#include "scene/Result.h"

namespace orvel {

// zlib's level for every PNG: the fastest, measured on drawn pictures about five times
// faster than Qt's default level for files about 5 % larger.
inline constexpr int kPngLevel = 1;

// Takes the file's next bytes; false when they cannot be written (the writer stops).
using PngBytes = std::function<bool(std::span<const uint8_t>)>;

class PngRowWriter {
 public:
  // A `width` x `height` PNG, RGBA with straight alpha when `alpha`, else RGB.
  PngRowWriter(int32_t width, int32_t height, bool alpha, PngBytes out);
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // The next rows, top first (straight RGBA, the picture's width); after the last of
  // `height` rows the file is finished. More rows than the picture has, or a band of
  // another width, is refused.
  Status AddRows(const RgbaImage& rows);
  // Whether every row was given and the file ended.
  bool Finished() const;

  struct State;  // libpng's side, kept out of this header

 private:
  std::unique_ptr<State> state_;
};

}  // namespace orvel
