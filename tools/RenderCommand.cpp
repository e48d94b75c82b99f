// orvel-scene render: the editor's picture right after start-up, drawn offscreen and saved
// as a BMP snapshot or a PNG picture.
#include "tools/RenderCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "export/Framing.h"
#include "export/Picture.h"
#include "export/PictureFile.h"
#include "export/SaveViewBMP.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/CommandErrors.h"
#include "tools/CommandLine.h"
#include "tools/ExitCodes.h"
#include "tools/ModelArgs.h"
#include "tools/OutputFile.h"
#include "tools/PictureArgs.h"
#include "tools/StartupView.h"
#include "tools/WholeNumber.h"

namespace {

using namespace orvel;
using namespace orvel::tool;

// Reads the command line, loads the scene and model, and then draws along one of two paths. A
// plain picture that fits one framebuffer is drawn straight into a view of its own size; anything
// else goes through RenderPicture, which prepares a small view and has the picture drawn from it.
// Both paths end in a PNG or BMP chosen by the name of OUT. Each step that fails prints its
// message and ends the run with its own exit status, so the order of the steps decides which
// problem is reported first.
constexpr const char kRenderIntro[] = R"(Usage: orvel-scene render SCENE OUT [OPTIONS]

Draws the scene file SCENE as the editor's view shows it right after start-up
(camera bars at -1, 3, 10, the grid on) and writes the picture to OUT: a PNG
file when OUT ends in ".png", else a 24-bit BMP file, the same file the
editor's "Сохранить как BMP" writes. Needs no display.

Options:
)";
constexpr const char kRenderEnd[] = R"(
Exit status: 0 written, 1 bad scene or model file, 2 wrong arguments,
3 OUT cannot be written, 4 no OpenGL to draw with.
)";

constexpr std::string_view kCommand = "orvel-scene render";

int Fail(int code, const std::string& message) { return FailWith(kCommand, code, message); }
int Usage(const std::string& message) { return UsageOf(kCommand, message); }

// A picture the plain frame cannot give: supersampled, transparent, framed on the scene,
// or larger than one framebuffer.
int RenderPicture(PictureSize size, int32_t viewValue, bool grid, int32_t supersample,
                  bool transparent, bool fit, std::optional<int32_t> background,
                  const std::string& scenePath, const std::string& outPath) {
  // The start-up frames only set the renderer up: a small frame does.
  StartupView picture(std::min(size.width, 64), std::min(size.height, 64));
  // Given before Prepare, so the start-up frames already have it; without the option the view
  // keeps its default.
  if (background) picture.SetBackground(*background);
  if (Status st = picture.Prepare(viewValue, grid); !st) return Fail(kExitNoGL, st.error());
  LumenOffscreen& view = picture.View();
  // Runs after Prepare, which sets the chosen view, and before DrawPicture, which uses the framed
  // camera. A scene with nothing to frame is the input's fault and exits with 1; any other failure
  // here counts as a drawing failure and exits with 4.
  if (fit) {
    // Framed on the objects and the model; the grid does not count.
    if (Status st = FitPicture(view, size.width, size.height); !st)
      return Fail(st.fault().kind == FaultKind::kNothingToFrame ? kExitBadInput : kExitNoGL,
                  st.fault().kind == FaultKind::kNothingToFrame
                      ? "cannot frame \"" + scenePath + "\": " + st.error()
                      : st.error());
  }
  PictureOptions options;
  options.width = size.width, options.height = size.height;
  options.supersample = supersample;
  options.transparent = transparent;
  // Measured from the requested size, not from the small start-up view or the supersampled size,
  // so lines get the same scale as on the plain path.
  options.scale =
      PictureScale(size.width, size.height, kDefaultPictureSize.width, kDefaultPictureSize.height);
  auto drawn = DrawPicture(view, options);
  if (!drawn) return Fail(kExitNoGL, drawn.error());
  // `transparent` can only be set here with a PNG name, because RunRenderCommand refuses it for
  // other names.
  auto bytes = EncodePicture(
      drawn.value(), IsPngName(outPath) ? PictureFormat::kPng : PictureFormat::kBmp, transparent);
  // A picture that cannot be encoded shares the exit status of a file that cannot be written.
  if (!bytes) return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + bytes.error());
  // OUT is first touched here, once the whole picture is encoded, so a failure in drawing or
  // encoding leaves an existing file as it was.
  if (Status st = ReplaceFile(outPath, bytes.value()); !st)
    return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
  return kExitOk;
}

}  // namespace

bool IsPngName(const std::string& path) {
  // The size is unsigned, so without this check a shorter path would make the subtraction below
  // wrap round.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // Lowers ASCII letters only, whatever the locale: "A.PNG" gives ".png".
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return ext == ".png";
}

// Works from cheap checks to costly ones: arguments first, then the scene and model, then OpenGL.
// A wrong option is therefore reported without loading anything, and a bad scene is reported even
// where there is no OpenGL.
int RunRenderCommand(const std::vector<std::string>& args) {
  PictureSize size = kDefaultPictureSize;
  int32_t viewValue = 0;
  bool grid = true, transparent = false, fit = false;
  int32_t supersample = 1;
  std::optional<int32_t> background;
  ModelArgs model;

  const std::string badBackground = "--background needs a colour RRGGBB in hexadecimal";
  // The rows write into the locals above, and their lambdas capture them by reference, so those
  // locals must stay alive until ReadCommandLine returns. Whatever an option does not set keeps
  // its initial value.
  const OptionTable table{
      {SizeOption(size, kMaxPictureSide,
                  "size of the picture in pixels (default 640x480, each side at\n"
                  "most 16384; larger than the framebuffer allows is drawn in tiles)"),
       ViewOption(viewValue,
                  "perspective (default), top, front, bottom, left, back or right,\n"
                  "chosen as the editor's \"Вид\" menu chooses it"),
       FlagOption(
           "--no-grid", [&grid] { grid = false; }, "leave the reference grid out"),
       ModelOption(model.file,
                   "also draw the model file FILE, as the editor's\n"
                   "\"Загрузить модель\" does: a mesh by its extension (.stl,\n"
                   ".obj, .ply, .off, .gltf, .glb, .3mf), any other name as a\n"
                   "point list"),
       ModelUpOption(model.frame),
       UnitOption(model.frame),
       SupersampleOption(supersample,
                         "draw N times larger and average each N x N block into one\n"
                         "pixel, for smooth edges (1 to 8; default 1, the plain picture)"),
       FlagOption(
           "--transparent", [&transparent] { transparent = true; },
           "PNG only: the background fully transparent, objects opaque,\n"
           "edges partly transparent with their own colour (straight alpha)"),
       FlagOption(
           "--fit", [&fit] { fit = true; },
           "frame the camera on every object drawn and the model, with a\n"
           "small margin, in the chosen view (a scene with nothing to draw\n"
           "is refused, exit status 1)"),
       {"--background", "RRGGBB", OptionValue::kWord,
        "the background colour in hexadecimal (default the editor's grey)", badBackground,
        [&background, &badBackground](const std::string& v) -> std::optional<std::string> {
          // Text that does not parse leaves `background` empty and returns the message; nullopt
          // means the value was accepted.
          background = ParseBackground(v);
          if (!background) return badBackground;
          return std::nullopt;
        }}},
      20};
  const CommandLine line = ReadCommandLine(args, table);
  // Tested before the error, so a request for help is answered even when an error is set too. The
  // option list is built from the same table that parses, so the two cannot drift apart.
  if (line.help) return PrintHelp(kRenderIntro + OptionsHelp(table) + kRenderEnd);
  if (line.error) return Usage(*line.error);
  const std::vector<std::string>& positional = line.positional;
  if (positional.size() != 2) return Usage("render takes two arguments: SCENE OUT");
  const std::string& scenePath = positional[0];
  const std::string& outPath = positional[1];
  const bool png = IsPngName(outPath);
  // Can only be decided after parsing, since it depends on both an option and the name of OUT.
  if (transparent && !png)
    return Usage("--transparent needs a PNG picture: OUT must end in \".png\"");

  // The failure is already printed under kCommand, so only its status is passed on.
  if (const auto failed = OpenSceneArgs(kCommand, scenePath, model)) return *failed;

  // Asked at run time because the limit belongs to the OpenGL in use.
  auto limit = OffscreenFramebufferLimit();
  if (!limit) return Fail(kExitNoGL, limit.error());
  // Both sides must fit: with a limit of 4096, 5000x100 is not plain although it has few pixels.
  // --no-grid, --view and --background do not matter here, as both paths handle them.
  const bool plain = supersample == 1 && !transparent && !fit && size.width <= limit.value() &&
                     size.height <= limit.value();
  if (!plain)
    return RenderPicture(size, viewValue, grid, supersample, transparent, fit, background,
                         scenePath, outPath);

  const int32_t width = size.width, height = size.height;
  StartupView picture(width, height);
  if (background) picture.SetBackground(*background);
  // A picture larger than the view keeps the view's lines.
  picture.View().SetLineScale(
      PictureScale(width, height, kDefaultPictureSize.width, kDefaultPictureSize.height));
  // Background and line scale are set before this call because it draws the frame that is saved
  // below.
  if (Status st = picture.Draw(viewValue, grid); !st) return Fail(kExitNoGL, st.error());
  LumenOffscreen& view = picture.View();

  if (png) {
    auto frame = view.ReadFrame();
    if (!frame) return Fail(kExitNoGL, frame.error());
    // Passing the requested size makes EncodePng scale only if the frame read back has another
    // size.
    auto bytes = EncodePng(frame.value(), width, height);
    if (!bytes) return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + bytes.error());
    if (Status st = ReplaceFile(outPath, bytes.value()); !st)
      return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
    return kExitOk;
  }
  // The BMP writer takes the whole view from its corner and writes the file itself, so it is
  // handed OutputOptions to treat OUT by the same rules as ReplaceFile.
  if (Status st = mSaveBMP::WriteViewBMP(outPath, 0, 0, view.ViewWidth(), view.ViewHeight(),
                                         tool::OutputOptions());
      !st)
    return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
  return kExitOk;
}
