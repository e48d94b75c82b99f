// orvel-scene turntable: frames of the spinning scene drawn in one offscreen context and
// handed to the animation file as each is read back.
#include "tools/TurntableCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "export/AnimationFile.h"
#include "export/Framing.h"
#include "export/Picture.h"
#include "saver/mConstants.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/CommandErrors.h"
#include "tools/CommandLine.h"
#include "tools/ExitCodes.h"
#include "tools/FaultExit.h"
#include "tools/ModelArgs.h"
#include "tools/PictureArgs.h"
#include "tools/TurntableView.h"
#include "tools/WholeNumber.h"

namespace orvel::tool {

// Turns the command's words into one full turn of a scene, drawn frame by frame and written as an
// animation. The option table's handlers fill local variables, and the argument and output checks
// run before the scene is loaded or any GL is set up. The view is then prepared, optionally framed
// on the whole turn, and a loop sets the angle, draws a picture and adds it to the open output.
// The output is committed only after a complete turn with no error. The signal handler shares just
// one flag with that loop, which polls it between frames so that clean-up runs in ordinary code.
std::optional<std::array<float, 3>> ParseAxes(const std::string& text) {
  std::array<float, 3> axes{0, 0, 0};
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    const int i = c == 'x' || c == 'X'   ? 0
                  : c == 'y' || c == 'Y' ? 1
                  : c == 'z' || c == 'Z' ? 2
                                         : -1;
    // A non-zero entry also marks its axis as already given, so "xX" is refused just as "w" is.
    // Order does not matter: "zx" and "XZ" both give {1, 0, 1}.
    if (i < 0 || axes[size_t(i)] != 0) return std::nullopt;
    axes[size_t(i)] = 1;
  }
  return axes;
}

// With 36 frames the step is 10 degrees: frame 0 stands at 0 and frame 35 at 350, and the loop
// closes on frame 0 again.
float TurntableAngle(int k, int frames) { return TurnAngle(k, frames); }

}  // namespace orvel::tool

namespace {

using namespace orvel;
using namespace orvel::tool;

constexpr int32_t kMaxFrames = 3600;
constexpr int32_t kMaxAnimationSide = 8192;
// The --fps message and option text spell this limit out as 240, so a new value has to be written
// there too.
constexpr double kMaxFps = 240;

constexpr const char kTurntableIntro[] = R"(Usage: orvel-scene turntable SCENE OUT [OPTIONS]

Draws the scene file SCENE as the screensaver spins it (each object turned about
the spin axes through the origin, without the credit text) over one full turn and
writes the frames as an animation whose kind follows OUT:
  NAME.webp   animated WebP, looping, lossless unless --quality is given
  NAME.gif    animated GIF, looping, a palette of its own in each frame
  NAME/       a folder of PNG frames frame0001.png, frame0002.png, ...
  NAME.mp4    H.264 video, made by the ffmpeg program (it must be on PATH);
              an odd width or height is scaled to the even size below it
  NAME.webm   VP9 video, made by the ffmpeg program (it must be on PATH)
The last frame is one step before the first, so the loop has no seam. OUT is
replaced whole (a folder's frames of the same names are replaced) or, after an
error, Ctrl+C or SIGTERM, not at all. A video replaces OUT only once it reads
back whole (its index written; its length, where ffprobe is installed): one
that ffmpeg could not finish, as on a full disk, fails with status 3. ffmpeg
never outlives the command. Needs no display.

Options:
)";
constexpr const char kTurntableEnd[] = R"(
Progress ("кадр 12 из 36") goes to standard error when it is a terminal.

Exit status: 0 written, 1 bad scene or model file or ffmpeg missing, 2 wrong
arguments, 3 OUT cannot be written, 4 no OpenGL to draw with.
)";

constexpr std::string_view kCommand = "orvel-scene turntable";

int Fail(int code, const std::string& message) { return FailWith(kCommand, code, message); }
int Usage(const std::string& message) { return UsageOf(kCommand, message); }

// Written by the handler and read by the frame loop, hence volatile sig_atomic_t, a type a handler
// may store to. Zero means no stop was asked for; otherwise it holds the signal's number, which
// the end of the command raises again.
volatile sig_atomic_t stopSignal = 0;
void Stop(int sig) { stopSignal = sig; }

// SIGINT and SIGTERM only ask the frame loop to stop, for as long as this lives.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in, so a signal left from an earlier run in the same process
    // cannot stop this one at its first frame.
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = Stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  // Puts back the dispositions saved by the constructor, whatever they were, rather than the
  // defaults.
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ {
  }, oldTerm_{};
};

// Reads the whole text as one number or gives nothing. from_chars ignores the locale and takes
// neither leading blanks nor a plus sign, so "29.97" is read while "+30" and " 30" are refused.
std::optional<double> ParseFps(const std::string& s) {
  double v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end pointer catches trailing text such as "30fps". Writing !(v > 0) instead of v <= 0 also
  // refuses "nan", which compares false with everything; "inf" falls to the upper limit.
  if (ec != std::errc() || p != s.data() + s.size() || !(v > 0) || v > kMaxFps) return std::nullopt;
  return v;
}

// The spin about the scene's centre, and the camera framed on every frame of the turn.
Status FrameTurn(TurntableView& turntable, PictureSize size, int32_t frames) {
  LumenOffscreen& view = turntable.View();
  auto centre = SceneCentre(view);
  if (!centre) return Status::Fail(centre.fault());
  // The centre has to be set before the fit, because the poses tried below turn the scene about
  // it.
  turntable.SetCentre(centre.value());
  FramingTurn turn;
  turn.frames = frames;
  // Uses the same angles as the frame loop, so the camera is fitted to the very poses that will be
  // drawn. The captured references are good only during this function, which is as long as turn
  // itself lives.
  turn.pose = [&](int32_t k) { turntable.SetAngle(TurntableAngle(k, frames)); };
  return FitPicture(view, size.width, size.height, turn);
}

}  // namespace

int RunTurntableCommand(const std::vector<std::string>& args) {
  int32_t frames = 36;
  double fps = 30;
  // Stays empty unless --axes is given, which is how the code after the scene is opened knows to
  // fall back on the screensaver's settings.
  std::optional<std::array<float, 3>> axes;
  PictureSize size = kDefaultPictureSize;
  bool fit = false;
  int32_t supersample = 1;
  bool transparent = false;
  int32_t viewValue = kSaverView;
  ModelArgs model;
  std::optional<int32_t> quality;

  // These messages are named because each serves twice, for a missing value and for a bad one. The
  // handlers capture them by reference, so they must outlive the table.
  const std::string framesWanted =
      "--frames needs a whole number 1 to " + std::to_string(kMaxFrames);
  const std::string fpsWanted = "--fps needs a number above 0 and at most 240";
  const std::string axesWanted = "--axes needs one or more of x, y and z, each once";
  const std::string qualityWanted = "--quality needs a whole number 0 to 100";
  const OptionTable table{
      {{"--frames", "N", OptionValue::kWord, "frames in the turn (default 36, 1 to 3600)",
        framesWanted,
        [&](const std::string& v) -> std::optional<std::string> {
          const auto n = ParseWholeNumber(v, 1, kMaxFrames);
          if (!n) return framesWanted;
          frames = *n;
          return std::nullopt;
        }},
       {"--fps", "F", OptionValue::kWord, "frames per second (default 30, above 0, at most 240)",
        fpsWanted,
        [&](const std::string& v) -> std::optional<std::string> {
          const auto f = ParseFps(v);
          if (!f) return fpsWanted;
          fps = *f;
          return std::nullopt;
        }},
       {"--axes", "xyz", OptionValue::kWord,
        "spin axes, any of x, y and z (default: the screensaver's\n"
        "settings, else z)",
        axesWanted,
        [&](const std::string& v) -> std::optional<std::string> {
          axes = ParseAxes(v);
          if (!axes) return axesWanted;
          return std::nullopt;
        }},
       SizeOption(size, kMaxAnimationSide,
                  "size of the frames in pixels (default 640x480, at most 8192)"),
       SupersampleOption(supersample,
                         "draw N times larger and average down, for smooth edges (1 to 8)"),
       FlagOption(
           "--transparent", [&transparent] { transparent = true; },
           "background transparent (not for .mp4; GIF keeps one key colour)"),
       ViewOption(viewValue,
                  "screensaver (default: the screensaver's own view), perspective,\n"
                  "top, front, bottom, left, back or right",
                  "screensaver", kSaverView),
       ModelOption(model.file,
                   "also draw the model file FILE, turned with the objects: a\n"
                   "mesh by its extension, any other name as a point list"),
       ModelUpOption(model.frame),
       UnitOption(model.frame),
       FlagOption(
           "--fit", [&fit] { fit = true; },
           "spin the scene about its own centre and frame the camera on\n"
           "the whole turn, with a small margin (a scene with nothing to\n"
           "draw is refused, exit status 1)"),
       {"--quality", "Q", OptionValue::kWord, ".webp only: lossy frames of quality Q (0 to 100)",
        qualityWanted,
        [&](const std::string& v) -> std::optional<std::string> {
          // Zero is a valid quality, so "not given" is an empty optional and not a number.
          quality = ParseWholeNumber(v, 0, 100);
          if (!quality) return qualityWanted;
          return std::nullopt;
        }}},
      20};
  const CommandLine line = ReadCommandLine(args, table);
  // Help is answered before errors are looked at and before the arguments are counted, so it needs
  // neither SCENE nor OUT.
  if (line.help) return PrintHelp(kTurntableIntro + OptionsHelp(table) + kTurntableEnd);
  if (line.error) return Usage(*line.error);
  const std::vector<std::string>& positional = line.positional;
  if (positional.size() != 2) return Usage("turntable takes two arguments: SCENE OUT");
  const std::string& scenePath = positional[0];
  const std::string& outPath = positional[1];
  const auto kind = AnimationKindOfName(outPath);
  if (!kind)
    return Usage("cannot tell the animation's kind from \"" + outPath +
                 "\": end it in .webp, .gif, .mp4, .webm or / (a folder of PNG frames)");
  if (quality && *kind != AnimationKind::kWebp) return Usage("--quality is for .webp only");
  if (transparent && !KeepsTransparency(*kind))
    return Usage("MP4 has no transparency: write .webm, .webp, .gif or a folder of frames");
  if (Status st = CheckPictureSize(size.width, size.height, supersample); !st)
    return Usage(st.error());
  // An output that cannot be made is reported here, before the time is spent on loading and
  // drawing.
  if (Status st = CheckAnimationOutput(outPath, *kind); !st)
    return Fail(ExitCodeOf(st.fault().kind, kExitWrite), st.error());

  if (const auto failed = OpenSceneArgs(kCommand, scenePath, model)) return *failed;
  if (!axes) {
    saver::mConstants::LoadSettings();
    const std::array<float, 3> stored{saver::mConstants::SpinX, saver::mConstants::SpinY,
                                      saver::mConstants::SpinZ};
    // Three zero axes would leave the scene standing still, so they are replaced by z alone.
    // Stored values of {0, 1, 0} are used as they are.
    axes = std::any_of(stored.begin(), stored.end(), [](float v) { return v != 0; })
               ? stored
               : std::array<float, 3>{0, 0, 1};
  }

  // From here to the return, Ctrl+C only sets the flag. Declared before the view and the output
  // file, it is destroyed after them, so their clean-up also runs under these handlers.
  StopSignals signals;
  // The view itself stays at 64 by 64 or less, since its own frame serves only for set-up. The
  // size of the pictures goes to DrawPicture through the options: 640x480 frames come from a 64x64
  // view.
  TurntableView turntable(std::min(size.width, 64), std::min(size.height, 64));
  if (Status st = turntable.Prepare(viewValue, *axes); !st) return Fail(kExitNoGL, st.error());
  if (fit) {
    auto framed = FrameTurn(turntable, size, frames);
    // A scene with nothing to frame is the input's fault and gives status 1; other framing
    // failures count as GL failures, status 4.
    if (!framed)
      return Fail(framed.fault().kind == FaultKind::kNothingToFrame ? kExitBadInput : kExitNoGL,
                  framed.fault().kind == FaultKind::kNothingToFrame
                      ? "cannot frame \"" + scenePath + "\": " + framed.error()
                      : framed.error());
  }

  AnimationSettings settings;
  settings.width = size.width, settings.height = size.height;
  settings.timing = {fps, transparent};
  settings.quality = quality;
  // Opened only once the view is ready and framed, so a failure in either leaves no output begun.
  auto file = OpenAnimationFile(outPath, *kind, settings);
  if (!file) return Fail(ExitCodeOf(file.fault().kind, kExitWrite), file.error());

  PictureOptions options;
  options.width = size.width, options.height = size.height;
  options.supersample = supersample;
  options.transparent = transparent;
  options.scale =
      PictureScale(size.width, size.height, kDefaultPictureSize.width, kDefaultPictureSize.height);
  const bool progress = isatty(STDERR_FILENO) == 1;
  int code = kExitOk;
  // The flag is tested once per frame, so a frame already started is still drawn and added before
  // the loop ends.
  for (int k = 0; k < frames && !stopSignal; ++k) {
    // Set for every frame, including the first, because framing leaves the scene at whichever pose
    // it tried last.
    turntable.SetAngle(TurntableAngle(k, frames));
    auto frame = DrawPicture(turntable.View(), options);
    if (!frame) {
      code = Fail(kExitNoGL, frame.error());
      break;
    }
    const RgbaImage& f = frame.value();
    if (Status st = file.value()->Add({f.width, f.height, f.rgba}); !st) {
      code = Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
      break;
    }
    if (progress) std::fprintf(stderr, "\rкадр %d из %d", k + 1, frames);
  }
  if (progress) std::fputs("\n", stderr);
  // A signal during the last frame ends the loop with all frames added and code still kExitOk, so
  // the flag is tested again here to keep that output from being committed.
  if (code == kExitOk && !stopSignal) {
    if (Status st = file.value()->Commit(); !st)
      code = Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
  }
  // Has to come before the raise below, which normally ends the process without running
  // destructors.
  file.value().reset();  // an output not committed is removed here
  if (const int sig = stopSignal) {
    // Ended by the user: nothing is left, and the caller sees the signal.
    signal(sig, SIG_DFL);
    raise(sig);
    // Reached only if the raise did not end the process, for instance with the signal blocked. It
    // follows the shell's convention: SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    return 128 + sig;
  }
  return code;
}
