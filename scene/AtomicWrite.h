// Whole-file replacement that either reaches the named file completely or leaves it as it
// was: every file the programs write goes through here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "scene/Result.h"

namespace orvel {

// The system calls a replacement makes where it can fail; tests swap one for a failing
// version. The defaults are the plain POSIX calls.
struct FileOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The operations in use (the real ones unless a ScopedFileOps is alive).
const FileOps& ActiveFileOps();
// The real operations.
FileOps SystemFileOps();

// Makes `ops` the active operations for its lifetime.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(const FileOps& ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  FileOps previous_;
};

// The reason text of a failed replacement that the programs make themselves (the others
// are the system's texts).
inline constexpr const char kNotARegularFile[] = "not a regular file";
inline constexpr const char kNoFileName[] = "no file name";

struct AtomicWriteOptions {
  // Bytes of the existing file from this offset to its end are written after `bytes`
  // (nothing when the file is missing or shorter).
  std::optional<std::uintmax_t> keepTailFrom;
  // An existing character device or FIFO is written into instead of being refused.
  bool writeIntoDevices = false;
  // An existing regular file is truncated and written through its own inode, then
  // fsynced, instead of being replaced: for outputs that another program created and
  // reads back through the handle it holds. A missing file is created by rename as usual.
  bool writeInPlace = false;
  // For the programs' own fixed-name files: a symbolic link at the name is replaced by the
  // new file, never followed to its target.
  bool replaceLink = false;
};

// Where a write to `path` lands: a symbolic link (or a chain of them, dangling or not)
// gives the file it points to; any other path is itself.
Result<std::filesystem::path> WriteTarget(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` (and the kept tail): written into a new file in
// the target's folder, flushed and fsynced, renamed over the target, then the folder is
// fsynced. An existing target keeps its permission bits; a symbolic link stays and its
// target is replaced. On failure the old file is untouched, no temporary file is left,
// and the error is the system's text, kNoFileName for an empty path, or kNotARegularFile
// for a target that is neither a file, a folder nor (when allowed) a device or FIFO.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                           const AtomicWriteOptions& options = {});

// For many new files that reach the disk together (a folder of frames, synced once at
// the end): WriteNewFile puts `bytes` into a new file at `path`, which must not exist yet,
// without syncing it; SyncToDisk then syncs a written file's data, or a folder's names (a
// folder whose file system cannot sync it is no failure). Errors are the system's texts.
Status WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
Status SyncToDisk(const std::filesystem::path& path);

}  // namespace orvel
