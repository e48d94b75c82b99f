// Mesh files from the disk: the format by the extension, regular files only, read whole
// (a binary STL and an OBJ in pieces), side files only from beneath the file's folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/ModelFolder.h"
#include "exchange/ObjRead.h"
#include "exchange/ReadSupport.h"
#include "exchange/StlRead.h"

namespace orvel::exchange {

using namespace detail;

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens a regular file for reading without waiting on a FIFO's writer; fails for every
// other kind of file.
Result<int> OpenRegular(const fs::path& path, const ReadLimits& limits, uint64_t& size) {
  const int fd = OpenForReading(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return Result<int>::Fail(Fault::Of(FaultKind::kCannotOpen).File(path).Err(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int e = errno;
    ::close(fd);
    return Result<int>::Fail(Fault::Of(FaultKind::kCannotRead).File(path).Err(e));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Result<int>::Fail(
        Fault::Of(S_ISDIR(info.st_mode) ? FaultKind::kReadFolder : FaultKind::kReadNotRegular)
            .File(path));
  }
  // Reads of a regular file never wait; the flag only kept a FIFO's open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size = uint64_t(info.st_size);
  if (Status st = CheckBytes(size, limits); !st) {
    ::close(fd);
    return Result<int>::Fail(Fault(st.fault()).Where(path));
  }
  return fd;
}

// Reads up to `size` bytes; a file that changed size meanwhile gives what it holds.
Status ReadUpTo(int fd, void* into, uint64_t size, uint64_t& got, const fs::path& path) {
  got = 0;
  auto* p = static_cast<char*>(into);
  while (got < size) {
    const ssize_t n = ::read(fd, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Fail(Fault::Of(FaultKind::kCannotRead).File(path).Err(errno));
    if (n == 0) break;
    got += uint64_t(n);
  }
  return Status::Ok();
}

Result<std::string> ReadWhole(const fs::path& path, const ReadLimits& limits) {
  uint64_t size = 0;
  auto fd = OpenRegular(path, limits, size);
  if (!fd) return Result<std::string>::Fail(fd.fault());
  const FileCloser closer{fd.value()};
  if (Status st =
          CheckMemory(size, 1, limits, path.string() + " (" + std::to_string(size) + " bytes)");
      !st)
    return Result<std::string>::Fail(st.fault());
  std::string bytes(size, '\0');
  uint64_t got = 0;
  if (Status st = ReadUpTo(fd.value(), bytes.data(), size, got, path); !st)
    return Result<std::string>::Fail(st.fault());
  bytes.resize(got);
  return bytes;
}

// Side files from beneath the folder of `path`, which is opened when the first is asked for.
SideFiles SideFilesBeside(const fs::path& path) {
  auto folder = std::make_shared<std::unique_ptr<ModelFolder>>();
  return [folder, parent = path.parent_path()](const std::string& name, uint64_t mostBytes) {
    if (!*folder) *folder = std::make_unique<ModelFolder>(parent);
    return (*folder)->Read(name, mostBytes);
  };
}

// A binary STL straight from the file into the mesh, a piece at a time, so that the
// file's bytes never sit in memory beside the triangles.
Result<MeshScene> ReadBinaryStlFile(int fd, uint32_t count, const fs::path& path,
                                    const ReadLimits& limits) {
  BinaryStlBuilder builder;
  if (Status st = builder.Begin(count, limits); !st) return Result<MeshScene>::Fail(st.fault());
  constexpr std::size_t kPiece = 1 << 14;  // records a read
  std::vector<unsigned char> buffer(kPiece * kStlRecordBytes);
  uint64_t left = count;
  while (left > 0) {
    const uint64_t n = left < kPiece ? left : kPiece;
    uint64_t got = 0;
    if (Status st = ReadUpTo(fd, buffer.data(), n * kStlRecordBytes, got, path); !st)
      return Result<MeshScene>::Fail(st.fault());
    if (got != n * kStlRecordBytes)
      return Result<MeshScene>::Fail(Fault::Of(FaultKind::kCutShort).File(path));
    if (Status st = builder.Add(buffer.data(), std::size_t(n)); !st)
      return Result<MeshScene>::Fail(st.fault());
    left -= n;
  }
  return builder.Finish();
}

// An OBJ a piece of whole lines at a time, so that its text never sits whole beside the
// meshes; a line longer than a piece grows the piece.
Result<MeshScene> ReadObjFile(const fs::path& path, const ReadLimits& limits) {
  uint64_t size = 0;
  auto fd = OpenRegular(path, limits, size);
  if (!fd) return Result<MeshScene>::Fail(fd.fault());
  const FileCloser closer{fd.value()};
  ObjPieces reader(size, SideFilesBeside(path), limits);
  std::vector<char> piece(std::size_t(4) << 20);
  std::size_t held = 0;  // bytes of a line begun in the last piece
  for (;;) {
    if (held == piece.size()) {
      if (Status st = CheckMemory(piece.size() * 2, 1, limits, path.string()); !st)
        return Result<MeshScene>::Fail(st.fault());
      piece.resize(piece.size() * 2);
    }
    uint64_t got = 0;
    if (Status st = ReadUpTo(fd.value(), piece.data() + held, piece.size() - held, got, path); !st)
      return Result<MeshScene>::Fail(st.fault());
    const std::size_t end = held + std::size_t(got);
    if (got == 0) {
      if (Status st = reader.Feed({piece.data(), end}, true); !st)
        return Result<MeshScene>::Fail(st.fault());
      break;
    }
    // Up to the last line end; a CR at the very end may be the first half of a CR LF.
    std::size_t cut = end;
    while (cut > 0 && piece[cut - 1] != '\n' && (piece[cut - 1] != '\r' || cut == end)) --cut;
    if (cut == 0) {
      held = end;
      continue;
    }
    if (Status st = reader.Feed({piece.data(), cut}, false); !st)
      return Result<MeshScene>::Fail(st.fault());
    std::memmove(piece.data(), piece.data() + cut, end - cut);
    held = end - cut;
  }
  return reader.Finish();
}

Result<MeshScene> ReadStlFile(const fs::path& path, const ReadLimits& limits) {
  uint64_t size = 0;
  auto fd = OpenRegular(path, limits, size);
  if (!fd) return Result<MeshScene>::Fail(fd.fault());
  const FileCloser closer{fd.value()};
  unsigned char header[kStlHeaderBytes];
  uint64_t got = 0;
  if (size >= kStlHeaderBytes) {
    if (Status st = ReadUpTo(fd.value(), header, kStlHeaderBytes, got, path); !st)
      return Result<MeshScene>::Fail(st.fault());
    if (got == kStlHeaderBytes && IsBinaryStlSize(size, Load32(header + 80, false)))
      return ReadBinaryStlFile(fd.value(), Load32(header + 80, false), path, limits);
    if (::lseek(fd.value(), 0, SEEK_SET) != 0)
      return Result<MeshScene>::Fail(Fault::Of(FaultKind::kCannotRead).File(path).Err(errno));
  }
  if (Status st = CheckMemory(size, 1, limits, path.string()); !st)
    return Result<MeshScene>::Fail(st.fault());
  std::string text(size, '\0');
  if (Status st = ReadUpTo(fd.value(), text.data(), size, got, path); !st)
    return Result<MeshScene>::Fail(st.fault());
  text.resize(got);
  return ReadStl(text, limits);
}

}  // namespace

Result<MeshScene> ReadMeshFile(const fs::path& path, const ReadLimits& limits) {
  const std::optional<MeshFormat> format = MeshFormatOf(path);
  if (!format) return Result<MeshScene>::Fail(Fault::Of(FaultKind::kNotAMeshName).Where(path));
  Result<MeshScene> scene = Result<MeshScene>::Fail(Fault::Of(FaultKind::kNotAMeshName));
  if (*format == MeshFormat::Stl) {
    scene = ReadStlFile(path, limits);
  } else if (*format == MeshFormat::Obj) {
    scene = ReadObjFile(path, limits);
  } else {
    auto bytes = ReadWhole(path, limits);
    if (!bytes) return Result<MeshScene>::Fail(bytes.fault());
    // The file's bytes are held while the reader works.
    ReadLimits rest = limits;
    rest.memory -= bytes.value().size();
    const SideFiles side = SideFilesBeside(path);
    switch (*format) {
      case MeshFormat::Ply: scene = ReadPly(bytes.value(), rest); break;
      case MeshFormat::Off: scene = ReadOff(bytes.value(), rest); break;
      case MeshFormat::Gltf: scene = ReadGltf(std::move(bytes.value()), false, side, rest); break;
      case MeshFormat::Glb: scene = ReadGltf(std::move(bytes.value()), true, side, rest); break;
      case MeshFormat::ThreeMf: scene = Read3mf(bytes.value(), rest); break;
      case MeshFormat::Stl:
      case MeshFormat::Obj: break;
    }
  }
  if (!scene) {
    // A reader's own words on what breaks the format become that kind; the file is named
    // before every fault's English.
    Fault f = scene.fault();
    if (f.kind == FaultKind::kText) f.kind = FaultKind::kMeshContent;
    if (f.kind == FaultKind::kMeshContent) f.field = RuleOf(*format).name;
    if (f.file.empty()) f.file = path;
    return Result<MeshScene>::Fail(f.Where(path));
  }
  // Objects the file left unnamed take the file's name.
  for (MeshObject& o : scene.value().objects)
    if (o.name.empty()) o.name = path.stem().string();
  return scene;
}

}  // namespace orvel::exchange
