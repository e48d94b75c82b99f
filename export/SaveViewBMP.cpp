// The BMP snapshot's GL read-back and file writing around the pure encoder.
#include "export/SaveViewBMP.h"

#include <GL/gl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "export/BmpEncoder.h"

namespace mSaveBMP {
namespace {

using orvel::Status;

std::string SystemText(int err) { return std::generic_category().message(err ? err : EIO); }

Status WriteReplacing(const std::string& name, const std::vector<uint8_t>& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(name);
  const fs::file_status st = fs::symlink_status(path, ec);
  if (fs::exists(st)) {
    if (fs::is_directory(st)) return Status::Fail(SystemText(EISDIR));
    if (!fs::remove(path, ec) || ec) return Status::Fail(ec ? ec.message() : SystemText(EIO));
  }
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Status::Fail(SystemText(errno));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) return Status::Fail(SystemText(errno));
  return Status::Ok();
}

}  // namespace

bool SaveViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY, int32_t PicWidth,
                 int32_t PicHeight) {
  return static_cast<bool>(WriteViewBMP(FileName, PicX, PicY, PicWidth, PicHeight));
}

Status WriteViewBMP(const std::string& FileName, int32_t PicX, int32_t PicY, int32_t PicWidth,
                    int32_t PicHeight) {
  if (FileName.empty()) return Status::Fail("no file name");

  PicWidth = PicWidth + 1;
  // Without a current context the query leaves the zeros, and nothing is read.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (PicX + PicWidth > viewport[2]) PicWidth = viewport[2] - PicX;
  if (PicY + PicHeight > viewport[3]) PicHeight = viewport[3] - PicY;
  if (PicWidth <= 0 || PicHeight <= 0 || PicX < 0 || PicY < 0)
    return Status::Fail("nothing to read: no OpenGL view, or the rectangle lies outside it");

  const int64_t stride = orvel::BmpRowStride(PicWidth);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(stride * PicHeight), 0);

  // Rows come back bottom first, each starting on a 4-byte boundary: the file's layout.
  GLint oldAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(PicX, PicY, PicWidth, PicHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  const GLenum err = glGetError();
  glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
  if (err != GL_NO_ERROR) return Status::Fail("the view's pixels could not be read");

  const auto file = orvel::EncodeBmp(PicWidth, PicHeight, pixels);
  if (!file) return Status::Fail(file.error());
  return WriteReplacing(FileName, file.value());
}

}  // namespace mSaveBMP
