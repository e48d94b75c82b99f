// orvel-scene render: the editor's picture right after start-up, drawn offscreen and saved
// as a BMP snapshot or a PNG picture.
#include "tools/RenderCommand.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "export/SaveViewBMP.h"
#include "render/ModelFile.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/ExitCodes.h"
#include "tools/OutputFile.h"
#include "tools/PngImage.h"
#include "tools/StartupView.h"
#include "tools/WholeNumber.h"

namespace {

using namespace orvel;
using namespace orvel::tool;

// Parses the whole command line first, then loads the scene and optional model into the shared
// state, draws one frame offscreen and writes it out. Scene and ModelLoaded are globals, so they
// must be set before StartupView draws. The ending of the output name picks the last step: PNG
// frames are read back, encoded in memory and written by ReplaceFile, while BMP goes through
// WriteViewBMP. Each failure prints one message and returns its exit code at once, so nothing is
// written to OUT unless drawing succeeded.
constexpr int32_t kMaxSide = 16384;

// The default size, view names and exit codes are plain text here, so a change to the parser,
// kViews or ExitCodes.h must be repeated in it.
constexpr const char kRenderUsage[] = R"(Usage: orvel-scene render SCENE OUT [OPTIONS]

Draws the scene file SCENE as the editor's view shows it right after start-up
(camera bars at -1, 3, 10, the grid on) and writes the picture to OUT: a PNG
file when OUT ends in ".png", else a 24-bit BMP file, the same file the
editor's "Сохранить как BMP" writes. Needs no display.

Options:
  --size WxH     size of the picture in pixels (default 640x480)
  --view NAME    perspective (default), top, front, bottom, left, back or right,
                 chosen as the editor's "Вид" menu chooses it
  --no-grid      leave the reference grid out
  --model FILE   also draw the model file FILE, as the editor's
                 "Загрузить модель" does

Exit status: 0 written, 1 bad scene or model file, 2 wrong arguments,
3 OUT cannot be written, 4 no OpenGL to draw with.
)";

// Hands the code back so that a caller can report and leave in one return statement.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "orvel-scene render: %s\n", message.c_str());
  return code;
}

int Usage(const std::string& message) {
  return Fail(kExitUsage, message + " (see \"orvel-scene render --help\")");
}

}  // namespace

// Folds only A to Z, independent of the locale: "a.PNG" gives ".PNG", then ".png", and matches.
// Names under four characters return early, which keeps the substr offset from wrapping around.
bool IsPngName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return ext == ".png";
}

int RunRenderCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  int32_t width = 640, height = 480;
  int32_t viewValue = 0;
  bool grid = true;
  std::optional<std::string> model;

  // Names match exactly, case included. The numbers go unchanged to StartupView::Draw and are not
  // consecutive: no name maps to 1.
  static const std::map<std::string, int32_t> kViews = {
      {"perspective", 0}, {"top", 2},  {"front", 3}, {"bottom", 4},
      {"left", 5},        {"back", 6}, {"right", 7}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own ++i then steps past it. The value is taken even
    // when it starts with a dash: "--model --no-grid" names a file.
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kRenderUsage, stdout);
      // stdout is buffered, so a failed write may only show up at the flush.
      return std::fflush(stdout) == 0 ? kExitOk : kExitWrite;
    } else if (a == "--size") {
      const auto v = next();
      if (!v) return Usage("--size needs a value WxH");
      // "800x600" splits at index 3 into "800" and "600"; without an x both halves stay empty and
      // the size is refused.
      const auto x = v->find_first_of("xX");
      const auto w =
          x == std::string::npos ? std::nullopt : ParseWholeNumber(v->substr(0, x), 1, kMaxSide);
      const auto h =
          x == std::string::npos ? std::nullopt : ParseWholeNumber(v->substr(x + 1), 1, kMaxSide);
      if (!w || !h)
        return Usage("bad size \"" + *v + "\": expected WxH, each 1 to " +
                     std::to_string(kMaxSide));
      width = *w, height = *h;
    } else if (a == "--view") {
      const auto v = next();
      if (!v) return Usage("--view needs a name");
      const auto it = kViews.find(*v);
      if (it == kViews.end())
        return Usage("unknown view \"" + *v +
                     "\": perspective, top, front, bottom, left, back or right");
      viewValue = it->second;
    } else if (a == "--no-grid") {
      grid = false;
    } else if (a == "--model") {
      const auto v = next();
      if (!v) return Usage("--model needs a file");
      model = *v;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" fails the length test above and counts as a positional argument.
      return Usage("unknown option \"" + a + "\"");
    } else {
      positional.push_back(a);
    }
  }
  // Checked after the loop, so options may stand before, between or after the two paths.
  if (positional.size() != 2) return Usage("render takes two arguments: SCENE OUT");
  const std::string& scenePath = positional[0];
  const std::string& outPath = positional[1];

  auto scene = ReadSceneFile(scenePath);
  if (!scene)
    return Fail(kExitBadInput, "cannot read scene \"" + scenePath + "\": " + scene.error());

  // The reset comes before the assignments to Scene and ModelLoaded so that it cannot undo them.
  ResetSharedState();
  Scene = std::move(scene).value();
  if (model) {
    const Status st = LoadModelFile(*model);
    if (!st) return Fail(kExitBadInput, "cannot load model \"" + *model + "\": " + st.error());
    ModelLoaded = kTrue;
  }

  StartupView picture(width, height);
  if (Status st = picture.Draw(viewValue, grid); !st) return Fail(kExitNoGL, st.error());
  // A reference obtained from picture, which therefore has to stay alive until the output is
  // written.
  LumenOffscreen& view = picture.View();

  if (IsPngName(outPath)) {
    auto frame = view.ReadFrame();
    if (!frame) return Fail(kExitNoGL, frame.error());
    // Passing the requested size makes the PNG exactly WxH even if the frame read back has other
    // dimensions; the BMP below takes the view's own size.
    auto png = EncodePng(frame.value(), width, height);
    if (!png) return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + png.error());
    if (Status st = ReplaceFile(outPath, png.value()); !st)
      return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
    return kExitOk;
  }
  if (Status st = mSaveBMP::WriteViewBMP(outPath, 0, 0, view.ViewWidth(), view.ViewHeight(),
                                         tool::OutputOptions());
      !st)
    return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
  return kExitOk;
}
