// The mesh formats as one table that reading and writing both follow: each format's
// extension, the unit its numbers are in and the axis that is up in it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/Mesh.h"
#include "exchange/Units.h"
#include "scene/Result.h"

namespace orvel::exchange {

enum class MeshFormat { Stl, Obj, Ply, Off, Gltf, Glb, ThreeMf };

// What a format's numbers are measured in.
enum class UnitRule {
  SceneUnits,  // no unit: the numbers are scene units (OBJ, PLY, OFF)
  Fixed,       // always `unit` (glTF metres, STL millimetres)
  Stated,      // the file states it (3MF's `unit`); written as `unit`, read as stated
};

struct FormatRule {
  MeshFormat format;
  const char* extension;  // lower case, with the dot
  const char* name;       // as messages and captions name it
  UnitRule unitRule;
  LengthUnit unit;  // Fixed: the unit; Stated: the one written, and read where none is stated
  UpAxis up;        // written and read so, unless the user says otherwise
  bool written;     // the export writes it
  const char* filterLabel;  // the export dialog's name of it (rows of one name share an
                            // entry); empty when not written
  // The MIME types its files go by, its own first, ";" between them (the thumbnailer entry
  // and the types the package adds list them).
  const char* mimeTypes;
};

// Every format, in the order the export lists them.
std::span<const FormatRule> FormatRules();
const FormatRule& RuleOf(MeshFormat format);

// The format a file name's extension names, case aside (".stl", ".OBJ", ...), or none.
std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path);

// The extensions the export writes, as a list for messages: ".glb, .gltf, ...".
std::string ExportExtensions();

// The MIME types of a format's files, its own first.
std::vector<std::string> MimeTypesOf(const FormatRule& rule);

// The export dialog's filter: one entry per label, "glTF (*.glb *.gltf)|*.glb;*.gltf|...".
std::string ExportFilter();

// How the scene's numbers meet a file's: what one scene unit is, the up axis when the user
// chooses it over the format's own, and (for writing) a plain factor on top.
struct FileFrame {
  LengthUnit sceneUnit = kDefaultSceneUnit;
  std::optional<UpAxis> up = std::nullopt;
  double scale = 1;
};

// The axis `frame` puts up in a file of `format`.
UpAxis UpOf(MeshFormat format, const FileFrame& frame);

// The file's numbers per scene unit, `frame.scale` included. `stated` is the unit a file of
// a Stated format gives for itself (none: the format's own).
double FileNumbersPerSceneUnit(MeshFormat format, const FileFrame& frame,
                               std::optional<LengthUnit> stated = std::nullopt);

// The scene in a file's frame: turned to its up axis, its numbers in the file's unit and
// multiplied by the scale. Fails, naming the first coordinate, when a coordinate becomes
// too large for a float (or not finite), or one that matters (above the scene's float
// precision) becomes denormal or zero. Normals stay unit length, windings
// as they were. The result's `unit` is what a Stated format writes.
Result<MeshScene> ToFileFrame(const MeshScene& scene, MeshFormat format, const FileFrame& frame);

// A file's meshes in the scene's frame (the inverse of ToFileFrame, the scale left out):
// turned from the file's up axis and measured in scene units, the unit the file states
// (`scene.unit`) used where its format says so. Fails when a coordinate becomes too large.
Result<MeshScene> ToSceneFrame(MeshScene scene, MeshFormat format, const FileFrame& frame);

}  // namespace orvel::exchange
