// Animation outputs: encoders in memory written atomically, PNG frames gathered in a
// hidden folder and moved into place, and videos made by ffmpeg into a hidden file
// renamed into place.
#include "export/AnimationFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "export/GifAnimation.h"
#include "export/PictureFile.h"
#include "export/TiedProcess.h"
#include "export/VideoCheck.h"
#include "export/WebpAnimation.h"
#include "scene/AtomicWrite.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A probe of the written video gets this long before its verdict is given up.
constexpr int kProbeTimeoutMs = 30000;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// `out` cannot be written for the system's reason `err`.
Fault CannotWrite(const std::string& out, int err) {
  Fault f = Fault::Of(FaultKind::kCannotWrite);
  f.file = out;
  f.err = err ? err : EIO;
  return f;
}

// The folder a file `out` lands in ("." for a bare name).
fs::path FolderOf(const fs::path& out) {
  const fs::path parent = out.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// The permission bits a new output gets: an existing target's own, else what the umask
// leaves of `wanted` (hidden work files are made private first).
mode_t NewOutputMode(const fs::path& target, mode_t wanted) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return wanted & ~mask;
}

// An encoder in memory; the file is written whole at the end.
class EncodedFile final : public AnimationFile {
 public:
  EncodedFile(std::string out, std::unique_ptr<AnimationEncoder> e)
      : out_(std::move(out)), encoder_(std::move(e)) {}
  Status Add(const FrameView& f) override { return encoder_->Add(f); }
  Status Commit() override {
    auto bytes = encoder_->Finish();
    if (!bytes) return Status::Fail(bytes.fault());
    AtomicWriteOptions options;
    options.writeIntoDevices = true;
    return WriteFileAtomically(out_, bytes.value(), options);
  }

 private:
  std::string out_;
  std::unique_ptr<AnimationEncoder> encoder_;
};

// PNG frames "frame0001.png" ... in a hidden folder beside the target, moved in at the
// end: the target folder is made then, or its frames of the same names are replaced.
class FrameFolder final : public AnimationFile {
 public:
  explicit FrameFolder(fs::path target) : target_(std::move(target)) {}

  Status Open() {
    auto work = TemporaryBeside::Make(target_, TemporaryBeside::Kind::kFolder, 0700);
    if (!work) return Status::Fail(work.fault());
    work_ = std::move(work).value();
    return Status::Ok();
  }

  Status Add(const FrameView& f) override {
    RgbaImage picture;
    picture.width = f.width, picture.height = f.height;
    picture.rgba.assign(f.rgba.begin(), f.rgba.end());
    auto png = EncodePicture(picture, PictureFormat::kPng, true);
    if (!png) return Status::Fail(png.fault());
    names_.push_back(FrameName(int(names_.size()) + 1));
    return WriteNewFile(work_.Path() / names_.back(), png.value());
  }

  // The frames reach the disk once, at the end: each file's data, then the hidden folder
  // that names them, then the folder they are moved into.
  Status Commit() override {
    for (const std::string& n : names_)
      if (Status st = SyncToDisk(work_.Path() / n); !st) return st;
    if (Status st = SyncToDisk(work_.Path()); !st) return st;
    std::error_code ec;
    if (!fs::exists(target_, ec)) {
      chmod(work_.Path().c_str(), NewOutputMode(target_, 0777));
      if (ActiveFileOps().rename(work_.Path().c_str(), target_.c_str()) != 0)
        return Status::Fail(Fault::System(errno));
      work_.Forget();
      RemoveLeftTemporaries(target_);
      return SyncToDisk(FolderOf(target_));
    }
    for (const std::string& n : names_)
      if (ActiveFileOps().rename((work_.Path() / n).c_str(), (target_ / n).c_str()) != 0)
        return Status::Fail(Fault::System(errno));
    RemoveLeftTemporaries(target_);
    return SyncToDisk(target_);
  }

  static std::string FrameName(int k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "frame%04d.png", k);
    return buf;
  }

 private:
  fs::path target_;
  TemporaryBeside work_;  // removed with what is left in it
  std::vector<std::string> names_;
};

// ffmpeg reading raw RGBA frames on its standard input and writing a hidden file beside
// the target, renamed over the target once it has ended well and the file checks as a
// whole video: ffmpeg may end well after failing to write its trailer.
class VideoFile final : public AnimationFile {
 public:
  VideoFile(fs::path target, AnimationKind kind) : target_(std::move(target)), kind_(kind) {}
  ~VideoFile() override {
    if (pipe_ >= 0) close(pipe_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);  // its file is thrown away: no trailer to wait for
      (void)WaitForProgram(pid_);
    }
  }

  Status Open(const std::string& program, const AnimationSettings& s) {
    const bool webm = kind_ == AnimationKind::kWebm;
    // Held (locked) by this program while ffmpeg writes it by name.
    auto temp = TemporaryBeside::Make(target_, TemporaryBeside::Kind::kFile, 0600);
    if (!temp) return Status::Fail(temp.fault());
    temp_ = std::move(temp).value();
    width_ = s.width, height_ = s.height;
    frameCount_ = 0;
    fps_ = s.timing.fps;

    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g", s.timing.fps);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    std::vector<std::string> args = {
        program,    "-hide_banner",  "-nostdin", "-loglevel",   "error", "-y",         "-f",
        "rawvideo", "-pixel_format", "rgba",     "-video_size", size,    "-framerate", rate,
        "-i",       "pipe:0",        "-an"};
    if (webm) {
      for (const char* a : {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "30", "-row-mt", "1",
                            "-deadline", "good", "-cpu-used", "4", "-pix_fmt"})
        args.push_back(a);
      args.push_back(s.timing.transparent ? "yuva420p" : "yuv420p");
      args.insert(args.end(), {"-f", "webm", temp_.Path().string()});
    } else {
      // H.264 in 4:2:0 needs even sides: an odd one is scaled to the even size below it.
      const int32_t w = VideoSide(kind_, s.width), h = VideoSide(kind_, s.height);
      if (w != s.width || h != s.height)
        args.insert(args.end(), {"-vf", "scale=" + std::to_string(w) + ":" + std::to_string(h) +
                                            ":flags=area"});
      for (const char* a : {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt",
                            "yuv420p", "-movflags", "+faststart", "-f", "mp4"})
        args.push_back(a);
      args.push_back(temp_.Path().string());
    }

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return Status::Fail(Fault::System(errno));
    // Frames on its standard input, nothing on its standard output; a process group of its
    // own, so a Ctrl+C reaches the tool alone, which then ends it; and it dies with us.
    auto pid = StartTiedProgram(args, fds[0], -1, true);
    close(fds[0]);
    if (!pid) {
      close(fds[1]);
      return Status::Fail(pid.fault());
    }
    pid_ = pid.value(), pipe_ = fds[1];
    // A pipe whose reader has gone gives EPIPE to write instead of ending this process.
    signal(SIGPIPE, SIG_IGN);
    return Status::Ok();
  }

  Status Add(const FrameView& f) override {
    if (Status st = CheckFrame(f, width_, height_); !st) return st;
    const uint8_t* p = f.rgba.data();
    size_t left = size_t(width_) * size_t(height_) * 4;
    while (left > 0) {
      const ssize_t n = write(pipe_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Status::Fail(Fault::Of(FaultKind::kProgramStopped));
      p += n, left -= size_t(n);
    }
    ++frameCount_;
    return Status::Ok();
  }

  Status Commit() override {
    close(pipe_);
    pipe_ = -1;
    auto status = WaitForProgram(pid_);
    pid_ = -1;
    if (!status) return Status::Fail(status.fault());
    const int st = status.value();
    if (WIFEXITED(st) && WEXITSTATUS(st) == 127)
      return Status::Fail(Fault::Of(FaultKind::kProgramNotStarted));
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
      return Status::Fail(Fault::Of(FaultKind::kProgramFailed));
    if (Status whole = CheckWrittenVideo(); !whole)
      return Status::Fail(Fault::Of(FaultKind::kVideoNotWhole).Detail(whole.fault().detail));
    if (fsync(temp_.Fd()) != 0) return Status::Fail(Fault::System(errno));
    fchmod(temp_.Fd(), NewOutputMode(target_, 0666));
    if (rename(temp_.Path().c_str(), target_.c_str()) != 0)
      return Status::Fail(Fault::System(errno));
    temp_.Forget();
    RemoveLeftTemporaries(target_);
    return Status::Ok();
  }

 private:
  // The file as ffmpeg left it: the container whole, and (where ffprobe is found) a
  // duration near the frames' own.
  Status CheckWrittenVideo() const {
    const int fd = open(temp_.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Status::Fail(Fault::System(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      const int err = errno;
      close(fd);
      return Status::Fail(Fault::System(err));
    }
    ByteSource source{uint64_t(st.st_size), [fd](uint64_t at, void* into, size_t n) {
                        return pread(fd, into, n, off_t(at)) == ssize_t(n);
                      }};
    const VideoContainer container =
        kind_ == AnimationKind::kWebm ? VideoContainer::kWebm : VideoContainer::kMp4;
    const Status whole = CheckVideoStructure(source, container);
    close(fd);
    if (!whole) return whole;
    const auto probe = FindOnPath(kVideoProbe);
    if (!probe) return Status::Ok();
    auto run = RunTiedProgram({*probe, "-v", "error", "-show_entries", "format=duration", "-of",
                               "default=noprint_wrappers=1:nokey=1", temp_.Path().string()},
                              kProbeTimeoutMs);
    if (!run || run.value().timedOut) return Status::Ok();  // no verdict: the frame checked
    if (WIFEXITED(run.value().status) && WEXITSTATUS(run.value().status) == 127)
      return Status::Ok();
    auto seconds = ParseProbedDuration(run.value().out);
    if (!seconds) return Status::Fail(seconds.fault());
    const double expected = frameCount_ / fps_;
    if (seconds.value() < expected / 2)
      return Status::Fail(Fault::Text("ffprobe finds " + std::to_string(seconds.value()) +
                                      " s of the frames' " + std::to_string(expected) + " s"));
    return Status::Ok();
  }

  fs::path target_;
  AnimationKind kind_;
  TemporaryBeside temp_;
  int32_t width_ = 0, height_ = 0;
  int64_t frameCount_ = 0;
  double fps_ = 30;
  pid_t pid_ = -1;
  int pipe_ = -1;
};

}  // namespace

std::optional<AnimationKind> AnimationKindOfName(const std::string& name) {
  if (!name.empty() && name.back() == '/') return AnimationKind::kFrameFolder;
  const std::string n = Lower(name);
  if (EndsWith(n, ".webp")) return AnimationKind::kWebp;
  if (EndsWith(n, ".gif")) return AnimationKind::kGif;
  if (EndsWith(n, ".mp4")) return AnimationKind::kMp4;
  if (EndsWith(n, ".webm")) return AnimationKind::kWebm;
  return std::nullopt;
}

int32_t VideoSide(AnimationKind kind, int32_t side) {
  if (kind != AnimationKind::kMp4 || side % 2 == 0) return side;
  return side > 1 ? side - 1 : 2;
}

bool KeepsTransparency(AnimationKind kind) { return kind != AnimationKind::kMp4; }

bool NeedsVideoProgram(AnimationKind kind) {
  return kind == AnimationKind::kMp4 || kind == AnimationKind::kWebm;
}

const char* AnimationKindName(AnimationKind kind) {
  switch (kind) {
    case AnimationKind::kWebp: return "WebP";
    case AnimationKind::kGif: return "GIF";
    case AnimationKind::kFrameFolder: return "PNG";
    case AnimationKind::kMp4: return "MP4";
    case AnimationKind::kWebm: return "WebM";
  }
  return "";
}

std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string all(path);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string dir = end > start ? all.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + program;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

Status CheckAnimationOutput(const std::string& out, AnimationKind kind) {
  std::error_code ec;
  fs::path target(out);
  if (kind == AnimationKind::kFrameFolder) {
    while (!target.empty() && !target.has_filename()) target = target.parent_path();
    if (target.empty()) return Status::Fail(Fault::Of(FaultKind::kNoFolderName).File(out));
    if (fs::exists(target, ec) && !fs::is_directory(target, ec))
      return Status::Fail(Fault::Of(FaultKind::kFolderIsAFile).File(out));
  } else {
    if (fs::is_directory(target, ec)) return Status::Fail(CannotWrite(out, EISDIR));
  }
  const fs::path folder = FolderOf(target);
  if (!fs::is_directory(folder, ec)) return Status::Fail(CannotWrite(out, ENOENT));
  if (access(folder.c_str(), W_OK | X_OK) != 0) return Status::Fail(CannotWrite(out, errno));
  if (NeedsVideoProgram(kind) && !FindOnPath(kVideoProgram))
    return Status::Fail(Fault::Of(FaultKind::kProgramMissing).Field(AnimationKindName(kind)));
  return Status::Ok();
}

Result<std::unique_ptr<AnimationFile>> OpenAnimationFile(const std::string& out, AnimationKind kind,
                                                         const AnimationSettings& s) {
  using Out = Result<std::unique_ptr<AnimationFile>>;
  if (Status st = CheckAnimationOutput(out, kind); !st) return Out::Fail(st.fault());
  switch (kind) {
    case AnimationKind::kWebp:
    case AnimationKind::kGif: {
      auto encoder = kind == AnimationKind::kWebp
                         ? NewWebpAnimation(s.width, s.height, s.timing, s.quality)
                         : NewGifAnimation(s.width, s.height, s.timing);
      if (!encoder) return Out::Fail(encoder.fault());
      return std::unique_ptr<AnimationFile>(
          std::make_unique<EncodedFile>(out, std::move(encoder).value()));
    }
    case AnimationKind::kFrameFolder: {
      fs::path target(out);
      while (!target.empty() && !target.has_filename()) target = target.parent_path();
      auto folder = std::make_unique<FrameFolder>(target);
      if (Status st = folder->Open(); !st) return Out::Fail(CannotWrite(out, st.fault().err));
      return std::unique_ptr<AnimationFile>(std::move(folder));
    }
    case AnimationKind::kMp4:
    case AnimationKind::kWebm: {
      const auto program = FindOnPath(kVideoProgram);
      if (!program)
        return Out::Fail(Fault::Of(FaultKind::kProgramMissing).Field(AnimationKindName(kind)));
      auto video = std::make_unique<VideoFile>(fs::path(out), kind);
      if (Status st = video->Open(*program, s); !st)
        return Out::Fail(CannotWrite(out, st.fault().err));
      return std::unique_ptr<AnimationFile>(std::move(video));
    }
  }
  return Out::Fail(Fault::Of(FaultKind::kUnknownAnimationType).File(out));
}

}  // namespace orvel
