// The BMP snapshot's GL read-back and file writing around the pure encoder.
#include "export/SaveViewBMP.h"

#include <GL/gl.h>

#include <memory>
#include <span>

#include "export/BmpEncoder.h"

namespace mSaveBMP {
namespace {

using orvel::Fault;
using orvel::FaultKind;
using orvel::Status;

}  // namespace

bool SaveViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY, int32_t PicWidth,
                 int32_t PicHeight) {
  return static_cast<bool>(WriteViewBMP(FileName, PicX, PicY, PicWidth, PicHeight));
}

Status WriteViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY, int32_t PicWidth,
                    int32_t PicHeight, const orvel::AtomicWriteOptions& options) {
  if (FileName.empty()) return Status::Fail(Fault::Of(FaultKind::kNoFileName));

  PicWidth = PicWidth + 1;
  // Without a current context the query leaves the zeros, and nothing is read.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (PicX + PicWidth > viewport[2]) PicWidth = viewport[2] - PicX;
  if (PicY + PicHeight > viewport[3]) PicHeight = viewport[3] - PicY;
  if (PicWidth <= 0 || PicHeight <= 0 || PicX < 0 || PicY < 0)
    return Status::Fail(Fault::Of(FaultKind::kNothingToRead));

  // One buffer of the whole file, not zeroed first: the pixels are read straight into its
  // pixel part and turned into the file's form there.
  const orvel::Result<std::size_t> size = orvel::BmpFileSize(PicWidth, PicHeight);
  if (!size) return Status::Fail(size.fault());
  const std::unique_ptr<uint8_t[]> file(new uint8_t[size.value()]);

  // Rows come back bottom first, each starting on a 4-byte boundary: the file's layout.
  GLint oldAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(PicX, PicY, PicWidth, PicHeight, GL_RGB, GL_UNSIGNED_BYTE,
               file.get() + orvel::kBmpHeaderBytes);
  const GLenum err = glGetError();
  glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
  if (err != GL_NO_ERROR) return Status::Fail(Fault::Of(FaultKind::kUnreadablePixels));

  const std::span<uint8_t> bytes(file.get(), size.value());
  const Status encoded = orvel::EncodeBmpInPlace(PicWidth, PicHeight, bytes);
  if (!encoded) return encoded;
  return orvel::WriteFileAtomically(FileName, bytes, options);
}

}  // namespace mSaveBMP
