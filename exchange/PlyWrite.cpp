// PLY: one vertex list with colours and one face list for the whole scene. Corners at one
// place in one colour are one vertex, so solids stay closed where hard edges split their
// normals; PLY has no normal per corner, so none are written and readers shade the faces.
#include <cstring>
#include <unordered_map>

#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"
#include "exchange/Weld.h"

namespace orvel::exchange {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(out, bits);
}

Rgb8 ColourAt(const MeshObject& o, size_t i) {
  if (HasVertexColours(o)) return o.colours[i];
  return o.hasColour ? o.colour : Rgb8{};
}

// An object's vertices once per place and colour, and each corner's vertex.
struct Shared {
  std::vector<uint32_t> corner;  // per position of the object, its shared vertex
  std::vector<uint32_t> first;   // per shared vertex, the first position that is it
};

Shared ShareVertices(const MeshObject& o) {
  const Welded w = WeldPlaces(o.positions);
  Shared s;
  s.corner.resize(o.positions.size());
  std::unordered_map<uint64_t, uint32_t> seen;  // place and colour
  seen.reserve(w.places.size());
  for (size_t i = 0; i < o.positions.size(); ++i) {
    const Rgb8 c = ColourAt(o, i);
    const uint64_t key =
        uint64_t(w.placeOf[i]) << 24 | uint64_t(c.r) << 16 | uint64_t(c.g) << 8 | c.b;
    auto [it, fresh] = seen.try_emplace(key, uint32_t(s.first.size()));
    if (fresh) s.first.push_back(uint32_t(i));
    s.corner[i] = it->second;
  }
  return s;
}

}  // namespace

std::vector<uint8_t> WritePly(const MeshScene& scene, bool ascii) {
  std::vector<Shared> shared;
  size_t vertices = 0, faces = 0;
  for (const MeshObject& o : scene.objects) {
    shared.push_back(ShareVertices(o));
    vertices += shared.back().first.size(), faces += o.indices.size() / 3;
  }
  std::string head = "ply\nformat ";
  head += ascii ? "ascii 1.0\n" : "binary_little_endian 1.0\n";
  head += "comment orvel scene\nelement vertex " + std::to_string(vertices) +
          "\nproperty float x\nproperty float y\nproperty float z\n"
          "property uchar red\nproperty uchar green\nproperty uchar blue\n"
          "element face " +
          std::to_string(faces) + "\nproperty list uchar uint vertex_indices\nend_header\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  if (!ascii) out.reserve(out.size() + vertices * 15 + faces * 13);
  std::string t;
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    for (uint32_t i : shared[k].first) {
      const Vec3& p = o.positions[i];
      const Rgb8 c = ColourAt(o, i);
      if (ascii) {
        detail::AppendNumbers(t, {p[0], p[1], p[2]});
        for (uint8_t v : {c.r, c.g, c.b}) {
          t += ' ';
          detail::AppendWhole(t, v);
        }
        t += '\n';
      } else {
        for (float f : p) PutFloat(out, f);
        out.insert(out.end(), {c.r, c.g, c.b});
      }
    }
  }
  uint32_t base = 0;
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    const std::vector<uint32_t>& corner = shared[k].corner;
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      if (ascii)
        t += '3';
      else
        out.push_back(3);
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = base + corner[o.indices[i + size_t(c)]];
        if (ascii) {
          t += ' ';
          detail::AppendWhole(t, v);
        } else {
          PutU32(out, v);
        }
      }
      if (ascii) t += '\n';
    }
    base += uint32_t(shared[k].first.size());
  }
  out.insert(out.end(), t.begin(), t.end());
  return out;
}

}  // namespace orvel::exchange
