// Animation files by the output's name: animated WebP (.webp), GIF (.gif), a folder of
// numbered PNG frames (a name ending in "/"), or MP4 and WebM (.mp4, .webm) made by the
// ffmpeg program from frames piped to it. Each is replaced whole or not at all: nothing
// of an output that is not committed is left behind.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "export/AnimationFrames.h"

namespace orvel {

enum class AnimationKind { kWebp, kGif, kFrameFolder, kMp4, kWebm };

// The kind a name asks for, by its extension in any case or its trailing "/".
std::optional<AnimationKind> AnimationKindOfName(const std::string& name);
// A side of `kind`'s pictures for frames with `side` pixels: MP4 (H.264 in 4:2:0) takes
// even sides only, so an odd side is scaled to the even size below it (1 to 2); every
// other kind keeps the frames' size exactly.
int32_t VideoSide(AnimationKind kind, int32_t side);
// Whether the kind keeps transparency (MP4 does not).
bool KeepsTransparency(AnimationKind kind);
// Whether the kind is made by the video program (MP4, WebM).
bool NeedsVideoProgram(AnimationKind kind);
// The kind's name as messages give it ("WebP", "GIF", "PNG" for the frames, "MP4", "WebM").
const char* AnimationKindName(AnimationKind kind);

// The program MP4 and WebM are made with, and where it is found on PATH.
inline constexpr const char kVideoProgram[] = "ffmpeg";
// The program that reads a written video back where it is found (it comes with ffmpeg).
inline constexpr const char kVideoProbe[] = "ffprobe";
std::optional<std::string> FindOnPath(const std::string& program);

struct AnimationSettings {
  int32_t width = 640, height = 480;
  AnimationTiming timing;
  std::optional<int32_t> quality;  // WebP: lossy at this quality (0..100); else lossless
};

class AnimationFile {
 public:
  virtual ~AnimationFile() = default;  // an output never committed leaves nothing
  virtual Status Add(const FrameView& frame) = 0;
  // Makes the output whole at its name. Once only, after the last frame.
  virtual Status Commit() = 0;
};

// Checks what can be checked before any frame is drawn: the output's folder exists and
// can be written, a frame folder's name is not a file, ffmpeg is on PATH for a video.
// The fault names the output (kCannotWrite, kNoFolderName, kFolderIsAFile) or the
// format that needs the missing program (kProgramMissing).
Status CheckAnimationOutput(const std::string& out, AnimationKind kind);

// Starts writing `out`.
Result<std::unique_ptr<AnimationFile>> OpenAnimationFile(const std::string& out, AnimationKind kind,
                                                         const AnimationSettings& settings);

}  // namespace orvel
