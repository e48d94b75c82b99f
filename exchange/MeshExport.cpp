// Choosing the format, turning and scaling the scene, and the files of one export.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "exchange/MeshWrite.h"

namespace orvel::exchange {

std::optional<ExportFormat> ExportFormatOf(const std::filesystem::path& out) {
  std::string ext = out.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".glb") return ExportFormat::Glb;
  if (ext == ".gltf") return ExportFormat::Gltf;
  if (ext == ".obj") return ExportFormat::Obj;
  if (ext == ".stl") return ExportFormat::Stl;
  if (ext == ".ply") return ExportFormat::Ply;
  if (ext == ".3mf") return ExportFormat::ThreeMf;
  return std::nullopt;
}

UpAxis DefaultUp(ExportFormat f) {
  return f == ExportFormat::Stl || f == ExportFormat::ThreeMf ? UpAxis::Z : UpAxis::Y;
}

double LinearFromSrgb(uint8_t c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

MeshScene Oriented(const MeshScene& scene, UpAxis up, double scale) {
  MeshScene out = scene;
  // Y-up to Z-up is a quarter turn about x: y becomes z, z becomes -y. A turn keeps the
  // winding; a positive scale keeps the normals.
  for (MeshObject& o : out.objects) {
    for (Vec3& p : o.positions) {
      if (up == UpAxis::Z) p = {p[0], -p[2], p[1]};
      for (float& c : p) c = float(c * scale);
    }
    if (up == UpAxis::Z)
      for (Vec3& n : o.normals) n = {n[0], -n[2], n[1]};
  }
  return out;
}

Result<std::vector<ExportedFile>> ExportFiles(const MeshScene& scene,
                                              const std::filesystem::path& out, ExportFormat f,
                                              const ExportOptions& options) {
  using R = Result<std::vector<ExportedFile>>;
  if (!(options.scale > 0) || !std::isfinite(options.scale))
    return R::Fail("the scale must be a number above 0");
  size_t triangles = 0;
  for (const MeshObject& o : scene.objects) triangles += o.indices.size() / 3;
  if (triangles == 0) return R::Fail(kNothingToExport);
  const MeshScene s = Oriented(scene, options.up.value_or(DefaultUp(f)), options.scale);
  auto bytesOf = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  switch (f) {
    case ExportFormat::Stl: return std::vector<ExportedFile>{{out, WriteStl(s, options.ascii)}};
    case ExportFormat::Ply: return std::vector<ExportedFile>{{out, WritePly(s, options.ascii)}};
    case ExportFormat::Obj: {
      std::filesystem::path mtl = out;
      mtl.replace_extension(".mtl");
      return std::vector<ExportedFile>{{mtl, bytesOf(WriteMtl(s))},
                                       {out, bytesOf(WriteObj(s, mtl.filename().string()))}};
    }
    case ExportFormat::Glb:
    case ExportFormat::Gltf: {
      auto bytes = WriteGltf(s, f == ExportFormat::Glb);
      if (!bytes) return R::Fail(bytes.error());
      return std::vector<ExportedFile>{{out, std::move(bytes).value()}};
    }
    case ExportFormat::ThreeMf: {
      auto bytes = Write3mf(s);
      if (!bytes) return R::Fail(bytes.error());
      return std::vector<ExportedFile>{{out, std::move(bytes).value()}};
    }
  }
  return R::Fail("unknown format");
}

Status WriteMeshFiles(const MeshScene& scene, const std::filesystem::path& out,
                      const ExportOptions& options, const AtomicWriteOptions& write) {
  const auto format = ExportFormatOf(out);
  if (!format) return Status::Fail(kUnknownExportFormat);
  auto files = ExportFiles(scene, out, *format, options);
  if (!files) return Status::Fail(files.error());
  for (const ExportedFile& f : files.value())
    if (Status st = WriteFileAtomically(f.path, f.bytes, write); !st) return st;
  return Status::Ok();
}

}  // namespace orvel::exchange
