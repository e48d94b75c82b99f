// The recovery files: their bytes, their locks, the offer at start and the crash write.
#include "scene/RecoveryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <system_error>

#include "scene/AtomicWrite.h"
#include "scene/ErrnoText.h"
#include "scene/SceneCodec.h"

namespace orvel {
namespace fs = std::filesystem;

namespace {

// After the record: this mark, the path's length (4 bytes, little-endian), the path.
constexpr char kPathMark[] = "ORVEL-SCENE-PATH";
constexpr size_t kMarkSize = sizeof kPathMark - 1;
constexpr size_t kMaxPath = 4096;
// After the path: this mark and the file's stamp (five 8-byte little-endian numbers).
constexpr char kStampMark[] = "ORVEL-FILE-STAMP";
static_assert(sizeof kStampMark == sizeof kPathMark);
constexpr size_t kMaxFile = kRecordSize + kMarkSize + 4 + kMaxPath + kMarkSize + 40;

// The record alone; empty when the texts do not fit.
std::vector<uint8_t> RecordBytes(const SceneRecord& scene) {
  auto bytes = EncodeScene(scene);
  return bytes ? std::move(bytes).value() : std::vector<uint8_t>{};
}

// Whether a recovery file's bytes hold the baseline's record (a file's path aside).
bool AtBaseline(const std::vector<uint8_t>& baseline, const std::vector<uint8_t>& bytes) {
  return baseline.size() == kRecordSize && bytes.size() >= kRecordSize &&
         std::equal(baseline.begin(), baseline.end(), bytes.begin());
}

// Opens and locks `lock`, making it when missing; -1 when another process holds it (or it
// cannot be made). The lock is only taken on the file that is at the name afterwards.
int TryLock(const fs::path& lock) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::lstat(lock.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return fd;
    ::close(fd);  // removed or replaced meanwhile: lock what is there now
  }
  return -1;
}

// --- The crash write's slot -------------------------------------------------------------
// Two prepared copies; the active one is never changed, so a signal arriving while the
// other is being filled finds a whole record.
struct CrashPlace {
  char target[PATH_MAX] = {};  // empty: none
  char temp[PATH_MAX] = {};
  char folder[PATH_MAX] = {};  // made (0700) first when missing; empty: none to make
  std::string note;            // said on standard error once the record is there
};
struct Slot {
  CrashPlace own;
  CrashPlace second[2];
  int seconds = 0;
  std::vector<uint8_t> bytes;
  bool needed = false;
};
Slot g_slots[2];
std::atomic<int> g_active{-1};
const RecoveryFile* g_publisher = nullptr;

bool CopyPath(char (&to)[PATH_MAX], const std::string& from) {
  if (from.size() >= PATH_MAX) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

// A crash place for `target`, its temporary file ".NAME.crash.tmp" beside it.
bool SetPlace(CrashPlace& place, const fs::path& target, const fs::path& folder = {}) {
  place.note = KeptElsewhereNote(target);
  return CopyPath(place.target, target.string()) &&
         CopyPath(
             place.temp,
             (target.parent_path() / ("." + target.filename().string() + ".crash.tmp")).string()) &&
         CopyPath(place.folder, folder.string());
}

// Writes `bytes` as the record at `place` with async-signal-safe calls only.
bool WriteAt(const CrashPlace& place, const std::vector<uint8_t>& bytes) {
  if (!place.target[0]) return false;
  if (place.folder[0]) ::mkdir(place.folder, 0700);
  // A fresh temporary file: whatever is at its name (a planted link) goes first.
  ::unlink(place.temp);
  const int fd = ::open(place.temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const uint8_t* data = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  ::close(fd);
  if (ok && ::rename(place.temp, place.target) == 0) return true;
  ::unlink(place.temp);
  return false;
}

}  // namespace

Result<std::vector<uint8_t>> EncodeRecovery(const SceneRecord& scene, const fs::path& scenePath,
                                            const std::optional<FileStamp>& stamp) {
  auto record = EncodeScene(scene);
  if (!record) return record;
  std::vector<uint8_t> bytes = std::move(record).value();
  const std::string path = scenePath.string();
  if (path.empty() || path.size() > kMaxPath) return bytes;  // no file (or none we can name)
  bytes.insert(bytes.end(), kPathMark, kPathMark + kMarkSize);
  const uint32_t n = static_cast<uint32_t>(path.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
  bytes.insert(bytes.end(), path.begin(), path.end());
  if (stamp) {
    bytes.insert(bytes.end(), kStampMark, kStampMark + kMarkSize);
    for (uint64_t v : {stamp->dev, stamp->ino, stamp->size, static_cast<uint64_t>(stamp->sec),
                       static_cast<uint64_t>(stamp->nsec)})
      for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

Result<RecoveryRecord> DecodeRecovery(std::span<const uint8_t> bytes) {
  auto scene = DecodeScene(bytes.first(std::min(bytes.size(), kRecordSize)));
  if (!scene) return Result<RecoveryRecord>::Fail(scene.fault());
  RecoveryRecord record{std::move(scene).value(), {}};
  if (bytes.size() >= kRecordSize + kMarkSize + 4 &&
      std::memcmp(bytes.data() + kRecordSize, kPathMark, kMarkSize) == 0) {
    const uint8_t* len = bytes.data() + kRecordSize + kMarkSize;
    const uint32_t n = len[0] | (len[1] << 8) | (len[2] << 16) | (uint32_t(len[3]) << 24);
    const size_t start = kRecordSize + kMarkSize + 4;
    if (n > 0 && n <= kMaxPath && bytes.size() - start >= n) {
      record.scenePath = std::string(reinterpret_cast<const char*>(bytes.data() + start), n);
      const size_t at = start + n;
      if (bytes.size() - at >= kMarkSize + 40 &&
          std::memcmp(bytes.data() + at, kStampMark, kMarkSize) == 0) {
        uint64_t v[5] = {};
        for (int k = 0; k < 5; ++k)
          for (int i = 0; i < 8; ++i)
            v[k] |= uint64_t(bytes[at + kMarkSize + 8 * k + i]) << (8 * i);
        record.sceneStamp =
            FileStamp{v[0], v[1], v[2], static_cast<int64_t>(v[3]), static_cast<int64_t>(v[4])};
      }
    }
  }
  return record;
}

Result<RecoveryRecord> ReadRecoveryFile(const fs::path& path) {
  // Never blocks on a FIFO planted at the name, never follows a link there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Result<RecoveryRecord>::Fail(Fault::System(errno == ELOOP ? EINVAL : errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Result<RecoveryRecord>::Fail(Fault::Of(FaultKind::kNotARegularFile));
  }
  std::vector<uint8_t> bytes(kMaxFile);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return Result<RecoveryRecord>::Fail(Fault::System(err));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return DecodeRecovery(bytes);
}

bool IsRecoveryName(const std::string& name) {
  return name.size() >= 12 && name.compare(0, 8, "recovery") == 0 &&
         name.compare(name.size() - 4, 4, ".3dx") == 0;
}

fs::path LockPathOf(const fs::path& recoveryPath) {
  fs::path lock = recoveryPath;
  lock.replace_extension(".lock");
  return lock;
}

std::string KeptElsewhereNote(const fs::path& place) {
  return "orvel: the unsaved scene was kept in " + place.string() + " instead\n";
}

RecoveryFile::RecoveryFile(fs::path folder) : folder_(std::move(folder)) {}

std::vector<fs::path> RecoveryFile::SecondPlaces(const fs::path& scenePath) const {
  std::vector<fs::path> places;
  if (!otherFolder_.empty())
    places.push_back(otherFolder_ / ("recovery-" + std::to_string(::getpid()) + ".3dx"));
  if (!scenePath.empty())
    places.push_back(scenePath.parent_path() /
                     ("." + scenePath.filename().string() + ".recovery.3dx"));
  return places;
}

RecoveryFile::~RecoveryFile() {
  if (g_publisher == this) {
    g_active.store(-1);
    g_publisher = nullptr;
  }
  Release(offered_, false);
  Release(own_, written_.empty());
}

void RecoveryFile::Release(Held& held, bool removeLock) {
  if (held.lockFd < 0) return;
  if (removeLock) ::unlink(LockPathOf(held.path).c_str());
  ::close(held.lockFd);
  held = Held{};
}

bool RecoveryFile::Claim() {
  if (own_.lockFd >= 0) return true;
  if (folder_.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::random_device rd;
  for (int attempt = 0; attempt < 20; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "recovery-%ld-%06u", static_cast<long>(::getpid()),
                  static_cast<unsigned>(rd() % 1000000));
    const fs::path record = folder_ / (std::string(name) + ".3dx");
    const fs::path lock = LockPathOf(record);
    // A fresh name: neither a record nor a lock of that name may exist.
    if (fs::exists(fs::symlink_status(record, ec))) continue;
    const int made = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(made);
    const int fd = TryLock(lock);
    if (fd < 0) continue;
    own_ = Held{record, fd};
    path_ = record;
    return true;
  }
  return false;
}

void RecoveryFile::SetBaseline(const SceneRecord& scene) { baseline_ = RecordBytes(scene); }
void RecoveryFile::ClearBaseline() { baseline_.clear(); }

Status RecoveryFile::Keep(const SceneRecord& scene, const fs::path& scenePath,
                          const std::optional<FileStamp>& stamp) {
  Prepare(scene, scenePath, stamp);
  if (folder_.empty()) return Status::Ok();
  auto bytes = EncodeRecovery(scene, scenePath, stamp);
  if (!bytes) return Status::Fail(bytes.fault());  // texts over the limit: nothing to write
  if (AtBaseline(baseline_, bytes.value())) {
    if (!written_.empty()) {
      if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        return Status::Fail(Fault::System(errno));
      written_.clear();
    }
    return Status::Ok();
  }
  if (bytes.value() == written_) return Status::Ok();
  if (!Claim()) return Status::Fail(Fault::System(errno ? errno : EACCES));
  AtomicWriteOptions options;
  options.replaceLink = true;
  Status st = WriteFileAtomically(path_, bytes.value(), options);
  if (st) written_ = std::move(bytes).value();
  return st;
}

Status RecoveryFile::WriteTo(const fs::path& path, const SceneRecord& scene,
                             const fs::path& scenePath,
                             const std::optional<FileStamp>& stamp) const {
  auto bytes = EncodeRecovery(scene, scenePath, stamp);
  if (!bytes) return Status::Fail(bytes.fault());
  AtomicWriteOptions options;
  options.replaceLink = true;
  return WriteFileAtomically(path, bytes.value(), options);
}

void RecoveryFile::Prepare(const SceneRecord& scene, const fs::path& scenePath,
                           const std::optional<FileStamp>& stamp) {
  if (folder_.empty()) return;
  auto bytes = EncodeRecovery(scene, scenePath, stamp);
  if (!bytes) return;  // what cannot be encoded cannot be kept; the last record stands
  const bool needed = !AtBaseline(baseline_, bytes.value());
  if (needed == preparedNeeded_ && bytes.value() == prepared_ && g_publisher == this) return;
  // A data folder that cannot be made leaves the second places for a crash.
  if (needed) (void)Claim();
  prepared_ = std::move(bytes).value();
  preparedNeeded_ = needed;
  preparedPlaces_ = SecondPlaces(scenePath);
  Publish();
}

void RecoveryFile::Publish() {
  if (path_.empty() && !preparedNeeded_) {  // nothing to write, nothing of ours to remove
    if (g_publisher == this) g_active.store(-1);
    return;
  }
  const int active = g_active.load();
  const int next = active == 0 ? 1 : 0;
  Slot& slot = g_slots[next];
  slot.own = CrashPlace{};
  if (!path_.empty() && !SetPlace(slot.own, path_)) slot.own = CrashPlace{};
  slot.seconds = 0;
  for (const fs::path& place : preparedPlaces_) {
    if (slot.seconds == 2) break;
    const fs::path folder = place.parent_path() == otherFolder_ ? otherFolder_ : fs::path();
    if (SetPlace(slot.second[slot.seconds], place, folder)) ++slot.seconds;
  }
  slot.bytes = prepared_;
  slot.needed = preparedNeeded_;
  g_active.store(next);
  g_publisher = this;
}

std::optional<RecoveryRecord> RecoveryFile::OfferNewest() {
  if (folder_.empty() || offered_.lockFd >= 0) return std::nullopt;
  std::error_code ec;
  struct Candidate {
    fs::path path;
    fs::file_time_type time;
  };
  std::vector<Candidate> found;
  for (const fs::path& folder : {folder_, otherFolder_}) {
    if (folder.empty()) continue;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.path() == path_) continue;
      if (name.size() > 5 && name.compare(0, 8, "recovery") == 0 &&
          name.compare(name.size() - 5, 5, ".lock") == 0) {
        // A lock file whose editor is gone and left no record: remove it.
        fs::path record = entry.path();
        record.replace_extension(".3dx");
        if (fs::exists(fs::symlink_status(record, ec))) continue;
        if (entry.path() == LockPathOf(path_)) continue;
        const int fd = TryLock(entry.path());
        if (fd >= 0) {
          if (!fs::exists(fs::symlink_status(record, ec))) ::unlink(entry.path().c_str());
          ::close(fd);
        }
        continue;
      }
      if (!IsRecoveryName(name)) continue;
      std::error_code tec;
      const fs::file_time_type time = fs::last_write_time(entry.path(), tec);
      found.push_back({entry.path(), tec ? fs::file_time_type::min() : time});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.time > b.time; });
  for (const Candidate& c : found) {
    const int fd = TryLock(LockPathOf(c.path));
    if (fd < 0) continue;  // its editor runs
    auto record = ReadRecoveryFile(c.path);
    if (!record) {
      // Not a record (or gone meanwhile): it holds nothing to restore.
      struct stat st {};
      if (::lstat(c.path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(c.path.c_str());
      ::unlink(LockPathOf(c.path).c_str());
      ::close(fd);
      continue;
    }
    offered_ = Held{c.path, fd};
    auto bytes =
        EncodeRecovery(record.value().scene, record.value().scenePath, record.value().sceneStamp);
    offeredBytes_ = bytes ? std::move(bytes).value() : std::vector<uint8_t>{};
    return std::move(record).value();
  }
  return std::nullopt;
}

void RecoveryFile::Decline() {
  if (offered_.lockFd < 0) return;
  ::unlink(offered_.path.c_str());
  Release(offered_, true);
  offeredBytes_.clear();
}

void RecoveryFile::Accept() {
  if (offered_.lockFd < 0) return;
  if (!written_.empty()) ::unlink(path_.c_str());  // this run's own record is replaced
  Release(own_, true);
  own_ = offered_;
  offered_ = Held{};
  path_ = own_.path;
  written_ = std::move(offeredBytes_);
  offeredBytes_.clear();
  prepared_.clear();
  if (g_publisher == this) {
    g_active.store(-1);
    g_publisher = nullptr;
  }
}

void WritePreparedRecovery() {
  const int active = g_active.load();
  if (active < 0) return;
  const Slot& slot = g_slots[active];
  if (!slot.needed) {
    if (slot.own.target[0]) ::unlink(slot.own.target);
    return;
  }
  if (WriteAt(slot.own, slot.bytes)) return;
  for (int i = 0; i < slot.seconds; ++i) {
    if (!WriteAt(slot.second[i], slot.bytes)) continue;
    (void)!::write(STDERR_FILENO, slot.second[i].note.data(), slot.second[i].note.size());
    return;
  }
}

}  // namespace orvel
