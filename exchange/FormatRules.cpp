// The format table and the turn and scale between the scene's frame and a file's.
#include "exchange/FormatRules.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace orvel::exchange {

namespace {

using enum MeshFormat;
using enum UnitRule;

constexpr FormatRule kRules[] = {
    {Glb, ".glb", "glTF", Fixed, LengthUnit::Metre, UpAxis::Y, true, "glTF", "model/gltf-binary"},
    {Gltf, ".gltf", "glTF", Fixed, LengthUnit::Metre, UpAxis::Y, true, "glTF", "model/gltf+json"},
    {Obj, ".obj", "OBJ", SceneUnits, LengthUnit::Centimetre, UpAxis::Y, true, "OBJ с материалами",
     "model/obj"},
    {Stl, ".stl", "STL", Fixed, LengthUnit::Millimetre, UpAxis::Z, true, "STL для 3D-печати",
     "model/stl;model/x.stl-ascii;model/x.stl-binary;application/sla"},
    {Ply, ".ply", "PLY", SceneUnits, LengthUnit::Centimetre, UpAxis::Y, true,
     "PLY с цветами вершин", "application/x-ply"},
    {ThreeMf, ".3mf", "3MF", Stated, LengthUnit::Millimetre, UpAxis::Z, true, "3MF для 3D-печати",
     "model/3mf;application/vnd.ms-3mfdocument"},
    {Off, ".off", "OFF", SceneUnits, LengthUnit::Centimetre, UpAxis::Y, false, "", "model/x-off"},
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string Shortest(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// How a turn between the frames moves coordinates.
enum class Turn { None, YUpToZUp, ZUpToYUp };

Vec3 Turned(const Vec3& v, Turn t) {
  // Y-up to Z-up is a quarter turn about x: y becomes z, z becomes -y. A turn keeps the
  // winding and the normals' length.
  switch (t) {
    case Turn::None: return v;
    // Adding 0 makes the -0 of a negated 0 a plain 0.
    case Turn::YUpToZUp: return {v[0], -v[2] + 0.0f, v[1]};
    case Turn::ZUpToYUp: return {v[0], v[2], -v[1] + 0.0f};
  }
  return v;
}

// The largest size of a coordinate in the scene.
double LargestCoordinate(const MeshScene& scene) {
  double largest = 0;
  for (const MeshObject& o : scene.objects)
    for (const Vec3& p : o.positions)
      for (float c : p) largest = std::max(largest, double(std::fabs(c)));
  return largest;
}

// Multiplying by a factor, checked: no result may pass a float's range, and (when writing)
// none that matters may fall below its normal numbers. A coordinate smaller than the
// scene's float precision (its largest coordinate times 2^-24, such as the 1e-17 that a
// sine leaves for 0) carries nothing and becomes 0 when it would fall below them.
class Scaler {
 public:
  Scaler(const MeshScene& scene, double factor, bool writing)
      : factor_(factor), writing_(writing), noise_(LargestCoordinate(scene) * 0x1p-24) {}

  // Why `c` cannot be scaled, or "".
  std::string Fault(float c) const {
    const double d = double(c) * factor_;
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
      return "a coordinate of " + Shortest(c) + " becomes " + Shortest(d) +
             ", beyond the largest number a file holds (" + Shortest(FLT_MAX) + ")";
    if (writing_ && std::fabs(c) > noise_ && std::fabs(d) < double(FLT_MIN))
      return "a coordinate of " + Shortest(c) + " becomes " + Shortest(d) +
             ", below the smallest number a file holds exactly (" + Shortest(FLT_MIN) + ")";
    return "";
  }

  float operator()(float c) const {
    const float f = float(double(c) * factor_);
    return writing_ && std::fabs(f) < FLT_MIN ? 0.0f : f;
  }

 private:
  double factor_;
  bool writing_;
  double noise_;
};

Result<MeshScene> Transformed(MeshScene scene, Turn turn, double factor, bool writing) {
  const Scaler scaled(scene, factor, writing);
  for (MeshObject& o : scene.objects) {
    for (Vec3& p : o.positions) {
      for (float c : p)
        if (std::string fault = scaled.Fault(c); !fault.empty())
          return Result<MeshScene>::Fail(
              orvel::Fault::Of(FaultKind::kScaledCoordinate).Field(Shortest(c)).Detail(fault));
      p = Turned(p, turn);
      for (float& c : p) c = scaled(c);
    }
    if (turn != Turn::None)
      for (Vec3& n : o.normals) n = Turned(n, turn);
  }
  return scene;
}

}  // namespace

std::span<const FormatRule> FormatRules() { return kRules; }

const FormatRule& RuleOf(MeshFormat format) {
  for (const FormatRule& r : kRules)
    if (r.format == format) return r;
  return kRules[0];
}

std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path) {
  const std::string ext = Lower(path.extension().string());
  for (const FormatRule& r : kRules)
    if (ext == r.extension) return r.format;
  return std::nullopt;
}

std::string ExportExtensions() {
  std::string list;
  for (const FormatRule& r : kRules) {
    if (!r.written) continue;
    if (!list.empty()) list += ", ";
    list += r.extension;
  }
  return list;
}

std::vector<std::string> MimeTypesOf(const FormatRule& rule) {
  std::vector<std::string> types;
  std::string_view rest = rule.mimeTypes;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    types.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return types;
}

std::string ExportFilter() {
  std::string filter;
  for (std::size_t i = 0; i < std::size(kRules);) {
    if (!kRules[i].written) {
      ++i;
      continue;
    }
    // The rows of one label, next to each other, make one entry.
    const std::string_view label = kRules[i].filterLabel;
    std::string shown, patterns;
    for (; i < std::size(kRules) && kRules[i].written && kRules[i].filterLabel == label; ++i) {
      const std::string pattern = "*" + std::string(kRules[i].extension);
      shown += (shown.empty() ? "" : " ") + pattern;
      patterns += (patterns.empty() ? "" : ";") + pattern;
    }
    if (!filter.empty()) filter += "|";
    filter += std::string(label) + " (" + shown + ")|" + patterns;
  }
  return filter;
}

UpAxis UpOf(MeshFormat format, const FileFrame& frame) {
  return frame.up.value_or(RuleOf(format).up);
}

double FileNumbersPerSceneUnit(MeshFormat format, const FileFrame& frame,
                               std::optional<LengthUnit> stated) {
  const FormatRule& r = RuleOf(format);
  double perUnit = 1;
  if (r.unitRule == Fixed)
    perUnit = MicronsPer(frame.sceneUnit) / MicronsPer(r.unit);
  else if (r.unitRule == Stated)
    perUnit = MicronsPer(frame.sceneUnit) / MicronsPer(stated.value_or(r.unit));
  return perUnit * frame.scale;
}

Result<MeshScene> ToFileFrame(const MeshScene& scene, MeshFormat format, const FileFrame& frame) {
  if (!(frame.scale > 0) || !std::isfinite(frame.scale))
    return Result<MeshScene>::Fail(orvel::Fault::Of(FaultKind::kExportScale));
  const Turn turn = UpOf(format, frame) == UpAxis::Z ? Turn::YUpToZUp : Turn::None;
  auto out = Transformed(scene, turn, FileNumbersPerSceneUnit(format, frame), true);
  if (out && RuleOf(format).unitRule == Stated) out.value().unit = RuleOf(format).unit;
  return out;
}

Result<MeshScene> ToSceneFrame(MeshScene scene, MeshFormat format, const FileFrame& frame) {
  FileFrame reading = frame;
  reading.scale = 1;
  const Turn turn = UpOf(format, reading) == UpAxis::Z ? Turn::ZUpToYUp : Turn::None;
  const double factor = 1 / FileNumbersPerSceneUnit(format, reading, scene.unit);
  auto out = Transformed(std::move(scene), turn, factor, false);
  if (out) out.value().unit.reset();
  return out;
}

}  // namespace orvel::exchange
