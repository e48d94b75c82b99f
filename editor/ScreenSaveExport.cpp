// The screensaver export steps over the file system.
#include "editor/ScreenSaveExport.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "scene/AtomicWrite.h"
#include "scene/SceneCodec.h"

namespace orvel {
namespace fs = std::filesystem;

namespace {
Status Fail(const std::string& what, const fs::path& p, const std::error_code& ec) {
  return Status::Fail(what + " " + p.string() + ": " + ec.message());
}
}  // namespace

Status ExportScreenSaver(const fs::path& editorDir, const SceneRecord& scene) {
  const fs::path home = ExportHome(editorDir);
  std::error_code ec;
  // An installed editor's folder is not the user's: the export goes to the data folder.
  if (home != editorDir && !fs::create_directories(home, ec) && ec)
    return Fail("cannot create", home, ec);
  const fs::path folder = home / kExportFolder;

  // 1. The folder, created when missing. A link or a file of that name is refused.
  const fs::file_status st = fs::symlink_status(folder, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return Fail("cannot examine", folder, ec);
  if (!fs::exists(st)) {
    if (!fs::create_directory(folder, ec) && ec) return Fail("cannot create", folder, ec);
  } else if (!fs::is_directory(st)) {
    return Status::Fail(folder.string() + " is not a folder");
  }

  // 2. Every file directly inside goes; a link is removed as a link, never followed.
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code te;
    const fs::file_status s = it->symlink_status(te);
    if (te) return Fail("cannot examine", it->path(), te);
    if (fs::is_regular_file(s) || fs::is_symlink(s)) doomed.push_back(it->path());
  }
  if (ec) return Fail("cannot list", folder, ec);
  for (const fs::path& p : doomed) {
    if (!fs::remove(p, ec) && ec) return Fail("cannot delete", p, ec);
  }

  // 3. The program copy, executable like its source.
  const fs::path source = editorDir / kShippedSaver;
  const fs::path target = folder / kExportedSaver;
  // Written like the scene below: a link planted at the name is replaced, never followed.
  std::ifstream in(source, std::ios::binary);
  if (!in.is_open())
    return Fail("cannot copy", source, std::make_error_code(std::errc::no_such_file_or_directory));
  const std::vector<uint8_t> program((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return Fail("cannot copy", source, std::make_error_code(std::errc::io_error));
  AtomicWriteOptions own;
  own.replaceLink = true;
  if (const Status copied = WriteFileAtomically(target, program, own); !copied)
    return Status::Fail("cannot copy " + source.string() + ": " + copied.error());
  const fs::perms perms = fs::status(source, ec).permissions();
  if (ec) return Fail("cannot examine", source, ec);
  fs::permissions(target, perms, fs::perm_options::replace | fs::perm_options::nofollow, ec);
  if (ec) return Fail("cannot set permissions of", target, ec);

  // 4. The scene, into a fresh file: the same bytes as a Save into a new file. A link
  //    planted at the name meanwhile is replaced, never followed.
  auto bytes = EncodeScene(scene);
  if (!bytes) return Status::Fail(bytes.fault());
  return WriteFileAtomically(folder / kExportedScene, bytes.value(), own);
}

}  // namespace orvel
