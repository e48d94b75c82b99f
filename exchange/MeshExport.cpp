// Choosing the format, turning and scaling the scene, and the files of one export.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "exchange/MeshWrite.h"

namespace orvel::exchange {

// Empty both for an extension that names no mesh format and for a format whose rule is not marked
// as written, so callers see a read-only format just as they see an unknown one.
std::optional<ExportFormat> ExportFormatOf(const std::filesystem::path& out) {
  const auto f = MeshFormatOf(out);
  if (!f || !RuleOf(*f).written) return std::nullopt;
  return f;
}

UpAxis DefaultUp(ExportFormat f) { return RuleOf(f).up; }

FileFrame FrameOf(const ExportOptions& options) {
  return {.sceneUnit = options.unit, .up = options.up, .scale = options.scale};
}

// Undoes the sRGB curve, giving 0 to 1: a straight line near black and a power above it. 10 is
// 0.0392 of full scale, so it takes the line and gives about 0.00304; 11 is 0.0431 and already
// takes the power.
double LinearFromSrgb(uint8_t c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

namespace {

Result<std::vector<ExportedFile>> FilesOf(const MeshScene& s, const std::filesystem::path& out,
                                          ExportFormat f, const ExportOptions& options) {
  using R = Result<std::vector<ExportedFile>>;
  auto bytesOf = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  switch (f) {
    // Leaves the switch for the failure at its end, which lists the extensions that can be
    // exported.
    case ExportFormat::Off: break;
    case ExportFormat::Stl: return std::vector<ExportedFile>{{out, WriteStl(s, options.ascii)}};
    case ExportFormat::Ply: return std::vector<ExportedFile>{{out, WritePly(s, options.ascii)}};
    case ExportFormat::Obj: {
      std::filesystem::path mtl = out;
      mtl.replace_extension(".mtl");
      // The OBJ refers to its materials by bare file name, so the pair can move together:
      // "a/part.obj" comes with "a/part.mtl" and names just "part.mtl".
      return std::vector<ExportedFile>{{mtl, bytesOf(WriteMtl(s))},
                                       {out, bytesOf(WriteObj(s, mtl.filename().string()))}};
    }
    case ExportFormat::Glb:
    case ExportFormat::Gltf: {
      auto bytes = WriteGltf(s, f == ExportFormat::Glb);
      if (!bytes) return R::Fail(bytes.fault());
      return std::vector<ExportedFile>{{out, std::move(bytes).value()}};
    }
    case ExportFormat::ThreeMf: {
      auto bytes = Write3mf(s);
      if (!bytes) return R::Fail(bytes.fault());
      return std::vector<ExportedFile>{{out, std::move(bytes).value()}};
    }
  }
  return R::Fail(Fault::Of(FaultKind::kUnknownExportFormat).Field(ExportExtensions()));
}

}  // namespace

// Goes by `f` alone and does not check it against the extension of `out`.
Result<std::vector<ExportedFile>> ExportFiles(const MeshScene& scene,
                                              const std::filesystem::path& out, ExportFormat f,
                                              const ExportOptions& options) {
  using R = Result<std::vector<ExportedFile>>;
  size_t triangles = 0;
  // Whole triangles only: an object with two indices adds none, and a scene of such objects is
  // refused.
  for (const MeshObject& o : scene.objects) triangles += o.indices.size() / 3;
  if (triangles == 0) return R::Fail(Fault::Of(FaultKind::kNothingToExport));
  auto placed = ToFileFrame(scene, f, FrameOf(options));
  if (!placed) return R::Fail(placed.fault());
  return FilesOf(placed.value(), out, f, options);
}

Status WriteMeshFiles(const MeshScene& scene, const std::filesystem::path& out,
                      const ExportOptions& options, const AtomicWriteOptions& write) {
  const auto format = ExportFormatOf(out);
  if (!format)
    return Status::Fail(Fault::Of(FaultKind::kUnknownExportFormat).Field(ExportExtensions()));
  // Every file's bytes exist before the first write, so a failed conversion leaves the disk
  // untouched.
  auto files = ExportFiles(scene, out, *format, options);
  if (!files) return Status::Fail(files.fault());
  return WriteExportedFiles(files.value(), write);
}

Status WriteExportedFiles(const std::vector<ExportedFile>& files, const AtomicWriteOptions& write,
                          size_t* failed) {
  std::vector<FileBytes> unit;
  for (const ExportedFile& f : files) unit.push_back({f.path, f.bytes});
  // One call for the whole set, so that an OBJ and its MTL are handled as a unit.
  return WriteFilesAtomically(unit, write, failed);
}

}  // namespace orvel::exchange
