// orvel-scene export: reads a scene file, builds its meshes as the editor's view draws
// them and writes them in the format OUT's extension names.
#include "tools/ExportCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "exchange/MeshWrite.h"
#include "render/CXXX.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/CommandErrors.h"
#include "tools/CommandLine.h"
#include "tools/ExitCodes.h"
#include "tools/FaultExit.h"
#include "tools/ModelArgs.h"
#include "tools/OutputFile.h"

namespace {

using namespace orvel;
using namespace orvel::tool;

// Turns one scene file, and a model file if asked for, into a mesh file on disk. The command line
// is read and checked first, including the output's extension, so a wrong one ends the run before
// the scene is opened. OpenSceneArgs then fills the shared scene state, SharedSceneMeshes builds
// the meshes from it, ExportFiles turns them into a list of files and WriteExportedFiles puts
// those on disk. Each step runs only if the one before it succeeded, and a failure returns its
// exit code at once.
constexpr const char kExportIntro[] = R"(Usage: orvel-scene export SCENE OUT [OPTIONS]

Writes the objects of the scene file SCENE as a mesh file OUT, in the format
its extension names (upper or lower case):
  .glb          glTF 2.0, binary
  .gltf         glTF 2.0, one JSON file with its buffer embedded
  .obj          Wavefront OBJ, with its materials in NAME.mtl beside it
  .stl          STL, binary (text with --ascii)
  .ply          PLY, binary little-endian with a colour per vertex (text with --ascii)
  .3mf          3MF

The geometry is what the editor's view draws: every object it shows, with the
scene's subdivisions, under its own turn, scale and place, one named object
("Сфера 0", "Текст 2") in its colour per object. Wireframe objects are written
as their solids; texts as closed extruded letters. STL has no colours.
Needs no display.

Options:
)";
// These statuses restate what ExitCodeOf and the returns in RunExportCommand give, so a change
// there needs one here: an empty scene is 1 and an unusable scale is 2, though both can surface
// while exporting.
constexpr const char kExportEnd[] = R"(
Exit status: 0 written, 1 bad scene or model file or a scene with nothing to
write, 2 wrong arguments, an unknown extension or a scale whose numbers no
file holds, 3 OUT cannot be written.
)";

constexpr std::string_view kCommand = "orvel-scene export";

int Fail(int code, const std::string& message) { return FailWith(kCommand, code, message); }
int Usage(const std::string& message) { return UsageOf(kCommand, message); }

// Takes the text only if strtod consumes it to the end: "2.5" gives 2.5, "2x" stops early and is
// refused. errno is cleared first because strtod sets it on a range error, as for "1e999", but
// does not reset it on success. "inf" and "nan" parse without an error, so they need the isfinite
// test.
std::optional<double> ParseScale(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || !(v > 0))
    return std::nullopt;
  return v;
}

}  // namespace

int RunExportCommand(const std::vector<std::string>& args) {
  ModelArgs model;
  exchange::ExportOptions options;
  // The rows hold references to model and options, which are therefore declared before the table
  // and filled while ReadCommandLine runs.
  const OptionTable table{
      {ModelOption(model.file,
                   "also write the model file FILE, as the editor's\n"
                   "\"Загрузить модель\" loads it"),
       ModelUpOption(model.frame),
       UnitOption(model.frame),
       {"--up",
        "y|z",
        OptionValue::kWord,
        "the axis that is up in OUT. The scene is Y-up; the default is\n"
        "z for STL and 3MF (the printing formats) and y for the others",
        "--up needs y or z",
        [&options](const std::string& v) -> std::optional<std::string> {
          // A wrong word leaves up empty, the same state as when the option is not given, but the
          // returned message ends the command before up is used.
          options.up = exchange::UpAxisOfWord(v);
          if (!options.up) return "--up needs y or z";
          return std::nullopt;
        },
        {"y", "z"}},
       {"--scale", "F", OptionValue::kWord,
        "multiply every coordinate by F (above 0; default 1), after\n"
        "the unit",
        "--scale needs a number above 0",
        [&options](const std::string& v) -> std::optional<std::string> {
          const auto scale = ParseScale(v);
          if (!scale) return "--scale needs a number above 0";
          options.scale = *scale;
          return std::nullopt;
        }},
       FlagOption(
           "--ascii", [&options] { options.ascii = true; }, "STL and PLY as text")},
      16};
  const CommandLine line = ReadCommandLine(args, table);
  if (line.help)
    return PrintHelp(kExportIntro + OptionsHelp(table) + kExportEnd + "\n" + FormatRulesTable());
  if (line.error) return Usage(*line.error);
  const std::vector<std::string>& positional = line.positional;
  if (positional.size() != 2) return Usage("export takes two arguments: SCENE OUT");
  const std::string& scenePath = positional[0];
  const std::string& outPath = positional[1];
  if (outPath.empty()) return Usage("the output name is empty");
  const auto format = exchange::ExportFormatOf(outPath);
  if (!format)
    return Usage("unknown format of \"" + outPath + "\": OUT must end in one of " +
                 exchange::ExportExtensions());

  // An empty result means carry on; a value is the exit code of a failure whose message has
  // already been printed.
  if (const auto failed = OpenSceneArgs(kCommand, scenePath, model)) return *failed;
  // Set after OpenSceneArgs has reset the shared state and before the meshes are built, so that
  // reset cannot replace these values.
  Slices = Stacks = kStartSubdivisions;

  const exchange::MeshScene meshes =
      SharedSceneMeshes(font::CreateOutlineFont(kTextFace, kTextDepth));
  // One --unit serves both directions: it scales the model being read and the file being written.
  // It is copied here because the command line has been read by now.
  options.unit = model.frame.sceneUnit;
  auto files = exchange::ExportFiles(meshes, outPath, *format, options);
  // The fault's kind can choose the code, as with a scale the format cannot hold, which ends with
  // 2; other kinds fall back to kExitWrite.
  if (!files)
    return Fail(ExitCodeOf(files.fault().kind, kExitWrite),
                "cannot write \"" + outPath + "\": " + files.error());
  // An export can be more than one file, as .obj with its .mtl, so the message names the entry at
  // this index, not simply OUT.
  size_t failed = 0;
  if (Status st = exchange::WriteExportedFiles(files.value(), OutputOptions(), &failed); !st)
    return Fail(kExitWrite,
                "cannot write \"" + files.value()[failed].path.string() + "\": " + st.error());
  return kExitOk;
}
