// PLY: one vertex list with normals and colours, one face list, for the whole scene.
#include <cstring>

#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"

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
  if (o.hasColour) return o.colour;
  if (i < o.colours.size()) return o.colours[i];
  return Rgb8{};
}

Vec3 NormalAt(const MeshObject& o, size_t i) {
  return i < o.normals.size() ? o.normals[i] : Vec3{0, 0, 0};
}

}  // namespace

std::vector<uint8_t> WritePly(const MeshScene& scene, bool ascii) {
  size_t vertices = 0, faces = 0;
  for (const MeshObject& o : scene.objects)
    vertices += o.positions.size(), faces += o.indices.size() / 3;
  std::string head = "ply\nformat ";
  head += ascii ? "ascii 1.0\n" : "binary_little_endian 1.0\n";
  head += "comment orvel scene\nelement vertex " + std::to_string(vertices) +
          "\nproperty float x\nproperty float y\nproperty float z\n"
          "property float nx\nproperty float ny\nproperty float nz\n"
          "property uchar red\nproperty uchar green\nproperty uchar blue\n"
          "element face " +
          std::to_string(faces) + "\nproperty list uchar uint vertex_indices\nend_header\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  std::string t;
  for (const MeshObject& o : scene.objects) {
    for (size_t i = 0; i < o.positions.size(); ++i) {
      const Vec3& p = o.positions[i];
      const Vec3 n = NormalAt(o, i);
      const Rgb8 c = ColourAt(o, i);
      if (ascii) {
        detail::AppendNumbers(t, {p[0], p[1], p[2], n[0], n[1], n[2]});
        t += ' ' + std::to_string(c.r) + ' ' + std::to_string(c.g) + ' ' + std::to_string(c.b) +
             '\n';
      } else {
        for (float f : {p[0], p[1], p[2], n[0], n[1], n[2]}) PutFloat(out, f);
        out.insert(out.end(), {c.r, c.g, c.b});
      }
    }
  }
  uint32_t base = 0;
  for (const MeshObject& o : scene.objects) {
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      if (ascii) {
        t += "3 " + std::to_string(base + o.indices[i]) + ' ' +
             std::to_string(base + o.indices[i + 1]) + ' ' +
             std::to_string(base + o.indices[i + 2]) + '\n';
      } else {
        out.push_back(3);
        for (int k = 0; k < 3; ++k) PutU32(out, base + o.indices[i + k]);
      }
    }
    base += uint32_t(o.positions.size());
  }
  out.insert(out.end(), t.begin(), t.end());
  return out;
}

}  // namespace orvel::exchange
