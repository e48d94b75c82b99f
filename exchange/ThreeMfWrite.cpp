// 3MF: the package's three parts written by us and zipped: each object a named mesh object
// with shared corners, its colour as a base material or its corners' colours as a colour
// group, and a build item. Numbers are the shortest text that reads back to the same float,
// so no scale loses them.
#include <ctime>
#include <unordered_map>

#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"
#include "exchange/Weld.h"
#include "exchange/ZipWrite.h"

namespace orvel::exchange {
namespace {

constexpr const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/>)"
    R"(</Types>
)";

constexpr const char kRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Target="/3D/3dmodel.model" Id="rel0" )"
    R"(Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/>)"
    R"(</Relationships>
)";

// The 3MF name of the unit a Stated format writes.
const char* UnitAttribute(LengthUnit u) {
  switch (u) {
    case LengthUnit::Micron: return "micron";
    case LengthUnit::Millimetre: return "millimeter";
    case LengthUnit::Centimetre: return "centimeter";
    case LengthUnit::Metre: return "meter";
    case LengthUnit::Inch: return "inch";
    case LengthUnit::Foot: return "foot";
  }
  return "millimeter";
}

// Text as an XML attribute value; control characters XML cannot hold become spaces.
void AppendEscaped(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += (unsigned char)c < 0x20 ? ' ' : c;
    }
  }
}

void AppendColour(std::string& out, Rgb8 c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '#';
  for (uint8_t v : {c.r, c.g, c.b, uint8_t(0xFF)}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
}

// One object: its welded mesh, the triangles that keep three corners, and for per-vertex
// colours each kept corner's colour as an index into the object's colour group.
struct Part {
  MeshObject welded;
  std::vector<uint32_t> triangles;  // indices into welded, three a triangle
  std::vector<Rgb8> palette;        // the colour group's colours
  std::vector<uint32_t> corners;    // per kept corner, an index into the palette
};

Part PartOf(const MeshObject& o) {
  Part p;
  p.welded = WeldPositions(o);
  const bool perVertex = HasVertexColours(o);
  std::unordered_map<uint32_t, uint32_t> slot;  // packed colour to its palette index
  for (std::size_t i = 0; i + 2 < p.welded.indices.size(); i += 3) {
    const uint32_t a = p.welded.indices[i], b = p.welded.indices[i + 1],
                   c = p.welded.indices[i + 2];
    // 3MF readers refuse triangles that repeat a corner.
    if (a == b || b == c || a == c) continue;
    p.triangles.insert(p.triangles.end(), {a, b, c});
    if (!perVertex) continue;
    for (int k = 0; k < 3; ++k) {
      const Rgb8 col = o.colours[o.indices[i + k]];
      const uint32_t key = uint32_t(col.r) << 16 | uint32_t(col.g) << 8 | col.b;
      auto [it, fresh] = slot.try_emplace(key, uint32_t(p.palette.size()));
      if (fresh) p.palette.push_back(col);
      p.corners.push_back(it->second);
    }
  }
  return p;
}

std::string ModelXml(const MeshScene& scene, const std::vector<Part>& parts) {
  std::string x = R"(<?xml version="1.0" encoding="UTF-8"?>
<model unit=")";
  x += UnitAttribute(scene.unit.value_or(LengthUnit::Millimetre));
  x += R"(" xml:lang="en-US" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02")"
       R"( xmlns:m="http://schemas.microsoft.com/3dmanufacturing/material/2015/02">)"
       "\n<resources>\n";
  // Ids: 1 the base materials (one per object with a colour of its own), then for each
  // object its colour group where it has one and its mesh object.
  std::vector<int> material(parts.size(), -1);
  int materials = 0;
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (!parts[k].triangles.empty() && parts[k].palette.empty() && scene.objects[k].hasColour)
      material[k] = materials++;
  if (materials > 0) {
    x += "<basematerials id=\"1\">\n";
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (material[k] < 0) continue;
      x += "<base name=\"";
      AppendEscaped(x, scene.objects[k].name);
      x += "\" displaycolor=\"";
      AppendColour(x, scene.objects[k].colour);
      x += "\"/>\n";
    }
    x += "</basematerials>\n";
  }
  int next = 2;
  std::vector<int> ids(parts.size(), 0);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Part& p = parts[k];
    if (p.triangles.empty()) continue;
    int group = 0;
    if (!p.palette.empty()) {
      group = next++;
      x += "<m:colorgroup id=\"" + std::to_string(group) + "\">\n";
      for (const Rgb8& c : p.palette) {
        x += "<m:color color=\"";
        AppendColour(x, c);
        x += "\"/>\n";
      }
      x += "</m:colorgroup>\n";
    }
    ids[k] = next++;
    x += "<object id=\"" + std::to_string(ids[k]) + "\" type=\"model\" name=\"";
    AppendEscaped(x, scene.objects[k].name);
    x += '"';
    if (material[k] >= 0) x += " pid=\"1\" pindex=\"" + std::to_string(material[k]) + '"';
    if (group)
      x += " pid=\"" + std::to_string(group) + "\" pindex=\"" + std::to_string(p.corners[0]) + '"';
    x += ">\n<mesh>\n<vertices>\n";
    for (const Vec3& v : p.welded.positions) {
      x += "<vertex x=\"";
      detail::AppendNumber(x, v[0]);
      x += "\" y=\"";
      detail::AppendNumber(x, v[1]);
      x += "\" z=\"";
      detail::AppendNumber(x, v[2]);
      x += "\"/>\n";
    }
    x += "</vertices>\n<triangles>\n";
    const std::string pid = group ? "\" pid=\"" + std::to_string(group) : std::string();
    for (std::size_t t = 0; t < p.triangles.size(); t += 3) {
      x += "<triangle v1=\"" + std::to_string(p.triangles[t]) + "\" v2=\"" +
           std::to_string(p.triangles[t + 1]) + "\" v3=\"" + std::to_string(p.triangles[t + 2]);
      if (group)
        x += pid + "\" p1=\"" + std::to_string(p.corners[t]) + "\" p2=\"" +
             std::to_string(p.corners[t + 1]) + "\" p3=\"" + std::to_string(p.corners[t + 2]);
      x += "\"/>\n";
    }
    x += "</triangles>\n</mesh>\n</object>\n";
  }
  x += "</resources>\n<build>\n";
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (ids[k]) x += "<item objectid=\"" + std::to_string(ids[k]) + "\"/>\n";
  x += "</build>\n</model>\n";
  return x;
}

}  // namespace

Result<std::vector<uint8_t>> Write3mf(const MeshScene& scene) {
  std::vector<Part> parts;
  bool any = false;
  for (const MeshObject& o : scene.objects) {
    parts.push_back(PartOf(o));
    any = any || !parts.back().triangles.empty();
  }
  if (!any) return Result<std::vector<uint8_t>>::Fail(Fault::Of(FaultKind::kNothingToExport));
  const std::string model = ModelXml(scene, parts);
  parts = {};
  return ZipArchive({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kRelationships},
                     {"3D/3dmodel.model", model}},
                    std::time(nullptr));
}

}  // namespace orvel::exchange
