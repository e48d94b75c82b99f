// Writing meshes into the files other programs exchange: glTF/GLB, OBJ with its MTL, STL,
// PLY and 3MF. Each writer is a pure function from meshes to bytes; the caller writes the
// bytes (through the atomic writer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/FormatRules.h"
#include "exchange/Mesh.h"
#include "scene/AtomicWrite.h"
#include "scene/Result.h"

namespace orvel::exchange {

// The formats the export writes: those of the format table marked written.
using ExportFormat = MeshFormat;

// The format OUT's extension names, case aside (".glb", ".GLTF", ...), when the export
// writes it; none for every other name.
std::optional<ExportFormat> ExportFormatOf(const std::filesystem::path& out);

// The axis the format's table row puts up (Z for STL and 3MF, the printing formats).
UpAxis DefaultUp(ExportFormat f);

struct ExportOptions {
  std::optional<UpAxis> up;             // none: DefaultUp of the format
  double scale = 1;                     // every coordinate is multiplied by it; must be above 0
  bool ascii = false;                   // STL and PLY as text
  LengthUnit unit = kDefaultSceneUnit;  // what one scene unit is
};

// The frame the options put a file of format `f` in.
FileFrame FrameOf(const ExportOptions& options);

// One file to write: where it goes and its bytes.
struct ExportedFile {
  std::filesystem::path path;
  std::vector<uint8_t> bytes;
};

// The files that `out` in format `f` consists of, made from `scene`: OUT itself, and for
// OBJ the material library "<stem>.mtl" beside it (written first, so OUT never names a
// library that is missing). Fails on a scene without triangles, on a scale that is not above
// 0 or that makes numbers the file cannot hold (ToFileFrame), or a scene too large for the
// format; the fault's kind says which (kNothingToExport, kExportScale, kScaledCoordinate,
// kMeshWriter).
Result<std::vector<ExportedFile>> ExportFiles(const MeshScene& scene,
                                              const std::filesystem::path& out, ExportFormat f,
                                              const ExportOptions& options);

// Exports `scene` to `out` in the format its extension names, its files replaced as one
// unit (OBJ and its library both, or neither; the library put in place first). The fault is
// kUnknownExportFormat, one of ExportFiles', or the system's.
Status WriteMeshFiles(const MeshScene& scene, const std::filesystem::path& out,
                      const ExportOptions& options = {}, const AtomicWriteOptions& write = {});

// Writes the files of one export as one unit (WriteFilesAtomically); `failed` is set to the
// index of the file that failed.
Status WriteExportedFiles(const std::vector<ExportedFile>& files,
                          const AtomicWriteOptions& write = {}, size_t* failed = nullptr);

// The writers, over meshes already in the file's frame (ToFileFrame).
// Binary STL: 80 header bytes, the count, 50 bytes a triangle (84 + 50 n in all). ASCII STL:
// one "solid" with every facet. No colours.
std::vector<uint8_t> WriteStl(const MeshScene& scene, bool ascii);
// OBJ naming the library `mtlName`, one "o" and "usemtl" per object (names with "_" for
// blanks), its places once and its normals once, faces naming both; the library gives
// each object's colour as Kd (the mean of its vertex colours where it has them).
std::string WriteObj(const MeshScene& scene, const std::string& mtlName);
std::string WriteMtl(const MeshScene& scene);
// PLY with x, y, z and red, green, blue per vertex, a vertex per place and colour (no
// normals: PLY has none per corner); binary little-endian or text.
std::vector<uint8_t> WritePly(const MeshScene& scene, bool ascii);
// glTF 2.0, one node and mesh per object with a material of its colour (or COLOR_0 and a
// white material for vertex colours); GLB, or one JSON file with its buffer embedded.
Result<std::vector<uint8_t>> WriteGltf(const MeshScene& scene, bool binary);
// 3MF: one mesh object and build item per object, named, with its colour (a colour group
// for vertex colours).
Result<std::vector<uint8_t>> Write3mf(const MeshScene& scene);

// Whether `o` has a colour per vertex (a coloured model), drawn and written instead of its
// one colour: the readers have multiplied that colour in.
inline bool HasVertexColours(const MeshObject& o) {
  return !o.colours.empty() && o.colours.size() == o.positions.size();
}
// The mean of the vertex colours, else the object's colour (white when it has none).
Rgb8 MeanColour(const MeshObject& o);

// A colour byte (sRGB) as the linear value glTF's colour factors hold.
double LinearFromSrgb(uint8_t c);

}  // namespace orvel::exchange
