// orvel-scene thumbnail: the editor's start-up picture without the grid, or a mesh file lit
// in a three-quarter view, framed on what is drawn, with bounded subdivisions, scaled down to
// a PNG thumbnail.
#include "tools/ThumbnailCommand.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "exchange/MeshRead.h"
#include "export/Framing.h"
#include "export/PictureFile.h"
#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/CommandErrors.h"
#include "tools/CommandLine.h"
#include "tools/ExitCodes.h"
#include "tools/ModelArgs.h"
#include "tools/OutputFile.h"
#include "tools/StartupView.h"
#include "tools/WholeNumber.h"

namespace orvel::tool {

// Treats size as the width and takes three quarters of it, rounded, as the height: 256 gives
// 256x192, and 2 gives 2x2 because lround takes 1.5 away from zero. The floor of 1 keeps the
// height from reaching zero.
ThumbnailShape ThumbnailSize(int32_t size) {
  const int32_t shorter = std::max<int32_t>(1, int32_t(std::lround(size * 3.0 / 4.0)));
  return {size, shorter};
}

}  // namespace orvel::tool

namespace {

using namespace orvel;
using namespace orvel::tool;

// The picture is drawn twice the thumbnail's size at least (and at the render command's
// default size at least) and scaled down, so its edges come out smooth.
constexpr int32_t kDrawWidth = 640;
constexpr int32_t kSupersample = 2;
// The camera bars (tenths of a unit) of a mesh file's three-quarter view: from the front,
// the right and above, 45 degrees round and 30 up.
constexpr std::array<int16_t, 3> kMeshEye = {61, 50, 61};

constexpr const char kThumbnailIntro[] =
    R"(Usage: orvel-scene thumbnail [--size N] [--model FILE [--model-up y|z] [--unit U]]
                           IN OUT.png

Draws IN and writes it to OUT.png as a PNG picture whose longer side is N
pixels (default 256, 1 to 1024) in the view's 4:3 shape, the camera framed on
what is drawn (as the editor's view would show it zoomed onto the scene). IN is
a scene file, drawn as the editor shows it at start (perspective view) without
the grid, or a mesh file, told by its extension (.stl, .3mf, .gltf, .glb, .obj,
.ply, .off, in any case, read with the units and up axis "Загрузить модель"
uses), drawn lit in a three-quarter view. A scene with nothing to draw gives
the empty view. Spheres, cones, cylinders and tori are drawn with at most 48
subdivisions, so the picture is ready quickly for any scene file. Needs no
display. File managers run it through orvel.thumbnailer. An OUT.png that
exists as a regular file is rewritten in place (thumbnail services create it
and read it back through the handle they hold); otherwise it is replaced whole.

Options:
)";
constexpr const char kThumbnailEnd[] = R"(
Exit status: 0 written, 1 IN is not a readable scene or mesh file or FILE not a
readable model file, 2 wrong arguments, 3 OUT.png cannot be written, 4 no
OpenGL to draw with.
)";

constexpr std::string_view kCommand = "orvel-scene thumbnail";

int Fail(int code, const std::string& message) { return FailWith(kCommand, code, message); }
int Usage(const std::string& message) { return UsageOf(kCommand, message); }

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& args) {
  int32_t size = 256;
  ModelArgs model;
  const OptionTable options{
      {{"--size",
        "N",
        OptionValue::kWord,
        "the longer side in pixels",
        "--size needs a value",
        [&size](const std::string& v) -> std::optional<std::string> {
          const auto n = ParseWholeNumber(v, 1, kThumbnailMaxSize);
          if (!n)
            return "bad size \"" + v + "\": expected 1 to " + std::to_string(kThumbnailMaxSize);
          size = *n;
          return std::nullopt;
        },
        {},
        "-s"},
       ModelOption(model.file,
                   "also draw the model file FILE over a scene, as the editor's\n"
                   "\"Загрузить модель\" does (a mesh file by its extension)"),
       ModelUpOption(model.frame),
       UnitOption(model.frame)},
      17};
  const CommandLine line = ReadCommandLine(args, options);
  if (line.help) return PrintHelp(kThumbnailIntro + OptionsHelp(options) + kThumbnailEnd);
  if (line.error) return Usage(*line.error);
  const std::vector<std::string>& positional = line.positional;
  if (positional.size() != 2) return Usage("thumbnail takes two arguments: IN OUT.png");
  const std::string& inPath = positional[0];
  const std::string& outPath = positional[1];
  const bool mesh = exchange::MeshFormatOf(inPath).has_value();
  if (mesh && model.file) return Usage("--model goes with a scene file, not with a mesh file");
  const char* kind = mesh ? "mesh" : "scene";

  // Only a regular file: a pipe or a device could keep the reader waiting.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(inPath, ec))
    return Fail(kExitBadInput,
                std::string("cannot read ") + kind + " \"" + inPath + "\": " +
                    (ec ? ec.message() : FaultEnglish(Fault::Of(FaultKind::kNotARegularFile))));
  if (mesh) {
    ResetSharedState();
    const Status st = LoadSharedModel(inPath, model.frame);
    if (!st) return Fail(kExitBadInput, "cannot read mesh \"" + inPath + "\": " + st.error());
  } else if (const auto failed = OpenSceneArgs(kCommand, inPath, model)) {
    return *failed;
  }

  const ThumbnailShape out = ThumbnailSize(size);
  const ThumbnailShape drawn = ThumbnailSize(std::max(size * kSupersample, kDrawWidth));
  StartupView picture(drawn.width, drawn.height);
  picture.View().SetSubdivisionLimit(kThumbnailSubdivisions);
  // Wires as wide as the scaling down narrows them.
  picture.View().SetLineScale(double(drawn.width) / out.width);
  if (mesh) picture.SetEye(kMeshEye);
  if (Status st = picture.Prepare(0, false); !st) return Fail(kExitNoGL, st.error());
  // Framed before the one frame kept; a scene with nothing to draw keeps the empty view.
  if (Status st = FitPicture(picture.View(), drawn.width, drawn.height);
      !st && st.fault().kind != FaultKind::kNothingToFrame)
    return Fail(kExitNoGL, st.error());
  if (Status st = picture.View().DrawFrame(); !st) return Fail(kExitNoGL, st.error());
  auto frame = picture.View().ReadFrame();
  if (!frame) return Fail(kExitNoGL, frame.error());
  auto png = EncodePng(frame.value(), out.width, out.height);
  if (!png) return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + png.error());
  if (Status st = FillFile(outPath, png.value()); !st)
    return Fail(kExitWrite, "cannot write \"" + outPath + "\": " + st.error());
  return kExitOk;
}
