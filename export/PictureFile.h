// Picture files made from a drawn picture: PNG (with alpha when asked), JPEG or the
// project's 24-bit BMP, chosen by the file name's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/PictureFilter.h"
#include "render/LumenCore.h"
#include "scene/Result.h"

namespace orvel {

enum class PictureFormat { kPng, kJpeg, kBmp };

// The format of a name ending in .png, .jpg, .jpeg or .bmp in any letter case.
std::optional<PictureFormat> PictureFormatOfName(const std::string& name);

// The file's bytes. `keepAlpha` keeps the picture's alpha (PNG only; the others have
// none and drop it). PNG is written at zlib's fastest level.
Result<std::vector<uint8_t>> EncodePicture(const RgbaImage& picture, PictureFormat format,
                                           bool keepAlpha);

// The PNG bytes of a frame read from a view, scaled smoothly to `width` x `height` when
// that differs from its own size.
Result<std::vector<uint8_t>> EncodePng(const RgbImage& image, int32_t width, int32_t height);

}  // namespace orvel
