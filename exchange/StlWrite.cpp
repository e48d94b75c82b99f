// STL, binary or text (one solid): a facet per triangle with its normal from the winding.
#include <cmath>
#include <cstring>

#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"

namespace orvel::exchange {
namespace {

// Writes a scene's triangles as one STL solid, in text or in binary, and returns the bytes. Both
// forms walk the objects in order, take the indices three at a time and get the facet's normal
// from FacetNormal, which follows the order of the corners. Object names are not written.
Vec3 FacetNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Corners on one line or in one point have no direction and get a zero normal. The negated test
  // also catches a length that is not a number.
  if (!(l > 0)) return {0, 0, 0};
  return {float(nx / l), float(ny / l), float(nz / l)};
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  // Low byte first whatever the machine's own order: 1.0f is 0x3F800000 and goes out as 00 00 80
  // 3F.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WriteStl(const MeshScene& scene, bool ascii) {
  if (ascii) {
    // One solid holds every facet: strict readers take one solid a file.
    std::string t = "solid orvel_scene\n";
    for (const MeshObject& o : scene.objects) {
      // Testing i + 2 leaves out an incomplete last triple and copes with an empty list, where
      // size() - 2 would wrap.
      for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        const Vec3 &a = o.positions[o.indices[i]], &b = o.positions[o.indices[i + 1]],
                   &c = o.positions[o.indices[i + 2]];
        const Vec3 n = FacetNormal(a, b, c);
        t += "  facet normal ";
        detail::AppendNumbers(t, {n[0], n[1], n[2]});
        t += "\n    outer loop\n";
        for (const Vec3* p : {&a, &b, &c}) {
          t += "      vertex ";
          detail::AppendNumbers(t, {(*p)[0], (*p)[1], (*p)[2]});
          t += "\n";
        }
        t += "    endloop\n  endfacet\n";
      }
    }
    t += "endsolid orvel_scene\n";
    return std::vector<uint8_t>(t.begin(), t.end());
  }
  uint64_t count = 0;
  // The division agrees with the loop below: 7 indices count as 2 triangles, and the loop writes
  // those at 0 and 3.
  for (const MeshObject& o : scene.objects) count += o.indices.size() / 3;
  std::vector<uint8_t> out(80, 0);
  const char header[] = "orvel scene, binary STL";
  // Copied without its terminating zero; the rest of the 80 bytes stay zero.
  std::memcpy(out.data(), header, sizeof header - 1);
  const uint32_t n = uint32_t(count);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  out.reserve(84 + 50 * size_t(count));
  for (const MeshObject& o : scene.objects) {
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      const Vec3 &a = o.positions[o.indices[i]], &b = o.positions[o.indices[i + 1]],
                 &c = o.positions[o.indices[i + 2]];
      const Vec3 nn = FacetNormal(a, b, c);
      for (const Vec3* p : {&nn, &a, &b, &c})
        for (float f : *p) PutFloat(out, f);
      // Twelve floats make 48 bytes, and these two complete the 50-byte record.
      out.push_back(0);  // no attributes
      out.push_back(0);
    }
  }
  return out;
}

}  // namespace orvel::exchange
