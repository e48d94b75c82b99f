// Whole-file replacement that either reaches the named file completely or leaves it as it
// was: every file the programs write goes through here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "scene/Result.h"

namespace orvel {

// The system calls a replacement makes where it can fail; tests swap one for a failing
// version. The defaults are the plain POSIX calls.
struct FileOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*exchange)(const char* a, const char* b);  // both names swap their files atomically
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

// --- Temporary names ---------------------------------------------------------------------
// Every writer's work in progress beside its target has one name: ".NAME.NNNNNN.tmp" (NAME
// cut to 200 bytes, NNNNNN random digits), a file or a folder, locked (flock) by its writer
// while it lives. The next good write of the target removes the ones no writer holds,
// after a grace for a writer that has not locked its own yet.
inline constexpr const char kTemporarySuffix[] = ".tmp";
inline constexpr int kTemporaryGraceSeconds = 2;

// Whether `name` (a file name) is one of the temporary names beside `target`.
bool IsTemporaryOf(const std::string& name, const std::filesystem::path& target);
// Removes the temporary files and folders that killed writers of `target` left.
void RemoveLeftTemporaries(const std::filesystem::path& target);

// A temporary file or folder beside a target, held (locked) while this lives and removed
// with it unless Forget() was called (once it has been renamed into place).
class TemporaryBeside {
 public:
  enum class Kind { kFile, kFolder };
  // A fresh one: a file opened for writing with `mode`, or a folder of `mode`.
  static Result<TemporaryBeside> Make(const std::filesystem::path& target, Kind kind, mode_t mode);
  // Takes `path` (a file) as a temporary one, held through `fd` (may be -1).
  static TemporaryBeside Adopt(std::filesystem::path path, int fd);
  TemporaryBeside() = default;
  TemporaryBeside(TemporaryBeside&& other) noexcept;
  TemporaryBeside& operator=(TemporaryBeside&& other) noexcept;
  ~TemporaryBeside();

  const std::filesystem::path& Path() const { return path_; }
  // The file written through, or the folder held open; -1 once closed.
  int Fd() const { return fd_; }
  // Closes the handle (the lock goes with it); close's result.
  int Close();
  // The name is no longer ours: nothing is removed.
  void Forget();

 private:
  void Remove();
  std::filesystem::path path_;
  int fd_ = -1;
  bool folder_ = false;
};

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

// A file's bytes made while it is written: `fill` hands them to `write` piece by piece, in
// order. A write that fails returns false and the whole write fails with the system's
// fault; any other fault `fill` returns is its own (the file is then left as it was).
using ByteWrite = std::function<bool(std::span<const uint8_t>)>;
using ByteFill = std::function<Status(const ByteWrite& write)>;

// Where a write to `path` lands: a symbolic link (or a chain of them, dangling or not)
// gives the file it points to; any other path is itself.
Result<std::filesystem::path> WriteTarget(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` (and the kept tail): written into a new file in
// the target's folder, flushed and fsynced, renamed over the target, then the folder is
// fsynced. An existing target keeps its permission bits; a symbolic link stays and its
// target is replaced. On failure the old file is untouched, no temporary file is left,
// and the fault is the system's (FaultKind::kSystem), kNoFileName for an empty path, or
// kNotARegularFile for a target that is neither a file, a folder nor (when allowed) a
// device or FIFO.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                           const AtomicWriteOptions& options = {});
// The same for bytes made while they are written (a picture row by row), never held whole.
Status WriteFileAtomically(const std::filesystem::path& path, const ByteFill& fill,
                           const AtomicWriteOptions& options = {});

// For many new files that reach the disk together (a folder of frames, synced once at
// the end): WriteNewFile puts `bytes` into a new file at `path`, which must not exist yet,
// without syncing it; SyncToDisk then syncs a written file's data, or a folder's names (a
// folder whose file system cannot sync it is no failure). Faults are the system's.
Status WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
Status SyncToDisk(const std::filesystem::path& path);

// One file of a write of several.
struct FileBytes {
  std::filesystem::path path;
  std::span<const uint8_t> bytes;
};

// Replaces several files as one (a model and its material library): every new file is
// written and fsynced beside its target first, then each is put in place in the given
// order, the old file exchanged with it (kept under its temporary name) so that a failure
// puts back every file already replaced. After any failure all targets are as they were
// and no temporary file is left. Where the file system cannot exchange two names, a file
// is renamed over its target and cannot be taken back after a later failure. Devices,
// FIFOs and files written in place are written into last. `failed` (when given) is set to
// the index of the file whose step failed.
Status WriteFilesAtomically(std::span<const FileBytes> files,
                            const AtomicWriteOptions& options = {}, size_t* failed = nullptr);

}  // namespace orvel
