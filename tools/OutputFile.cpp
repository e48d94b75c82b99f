// Outputs of orvel-scene, replaced through a temporary file beside them.
#include "tools/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace orvel::tool {
namespace fs = std::filesystem;

namespace {
std::string ErrnoText(int err) { return std::generic_category().message(err); }
}  // namespace

Status ReplaceFile(fs::path out, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(out, ec)) && fs::exists(out, ec))
    out = fs::canonical(out, ec);  // replace the file the link points to, not the link
  const fs::file_status st = fs::status(out, ec);
  const bool existed = fs::exists(st);
  if (existed) {
    if (fs::is_directory(st)) return Status::Fail(ErrnoText(EISDIR));
    // Respect a file the user cannot write, as writing into it would.
    std::FILE* probe = std::fopen(out.c_str(), "r+b");
    if (!probe) return Status::Fail(ErrnoText(errno));
    std::fclose(probe);
  }
  const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::random_device rd;
  fs::path temp;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 100 && !f; ++attempt) {
    temp = folder / ("." + out.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
    errno = 0;
    f = std::fopen(temp.c_str(), "wbx");
    if (!f && errno != EEXIST) break;
  }
  if (!f) return Status::Fail(ErrnoText(errno ? errno : EEXIST));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  int err = errno;
#ifndef _WIN32
  if (ok && ::fsync(fileno(f)) != 0) {
    ok = false;
    err = errno;
  }
#endif
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && existed) {
    fs::permissions(temp, st.permissions(), ec);
    if (ec) {
      ok = false;
      err = ec.value();
    }
  }
  if (ok) {
    fs::rename(temp, out, ec);
    if (ec) {
      ok = false;
      err = ec.value();
    }
  }
  if (!ok) {
    fs::remove(temp, ec);
    return Status::Fail(ErrnoText(err ? err : EIO));
  }
  return Status::Ok();
}

}  // namespace orvel::tool
