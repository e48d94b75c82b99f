// The BMP snapshot: reads a rectangle of the current GL context back and writes it as a
// 24-bit BMP file.
#pragma once

#include <cstdint>
#include <string>

#include "scene/AtomicWrite.h"
#include "scene/Result.h"

namespace mSaveBMP {

// Reads PicWidth + 1 by PicHeight pixels with the lower left corner at (PicX, PicY) from
// the current context, cut to its viewport, and writes them to FileName, replacing any
// file of that name completely (atomically: an old picture stays whole on failure). True
// when the file was written, false after any error (no name, no context, nothing to
// read, a path that cannot be written).
bool SaveViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY, int32_t PicWidth,
                 int32_t PicHeight);

// The same, saying why it failed: the system's fault, or FaultKind kNoFileName,
// kNothingToRead, kUnreadablePixels, kBmpTooLarge.
orvel::Status WriteViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY,
                           int32_t PicWidth, int32_t PicHeight,
                           const orvel::AtomicWriteOptions& options = {});

}  // namespace mSaveBMP
