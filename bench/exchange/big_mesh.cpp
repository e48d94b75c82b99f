// Writes the same sphere of N triangles as a benchmark mesh in one of the formats:
//   big_mesh stl|ply|obj|objv|glb FILE TRIANGLES
// STL: binary, every facet with its normal. PLY (binary little-endian), OBJ and GLB share
// their vertices and give a normal per vertex, as smooth models from other programs do;
// "objv" is the OBJ without its normals (positions and faces only).
// The sphere has rings of quads, two counter-clockwise triangles each; N is rounded down
// to whole rings. Prints "triangles=… vertices=… bytes=…".
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using V = std::array<float, 3>;

// One mesh shared by all the writers. The normal at index v belongs to the position at index v, so
// a single index can name both; every writer but the STL one relies on this.
struct Sphere {
  int rings = 0, segments = 0;
  std::vector<V> positions, normals;  // (rings + 1) x segments, poles repeated
  std::vector<uint32_t> indices;      // three per triangle

  Sphere(long triangles) {
    // About sqrt(N) segments round and half as many rings from pole to pole make the quads near
    // the equator roughly square. For N = 1000: 32 segments, 1000 / 64 = 15 rings, so 960
    // triangles and 16 x 32 = 512 vertices.
    segments = int(std::lround(std::sqrt(double(triangles))));
    if (segments < 3) segments = 3;
    rings = int(triangles / (2L * segments));
    // With the minimum of 3 segments this gives a floor of 6 triangles, so an N of 0 to 5 yields
    // more than was asked for.
    if (rings < 1) rings = 1;
    const double r = 3, pi = 3.14159265358979323846;
    for (int i = 0; i <= rings; ++i)
      for (int j = 0; j < segments; ++j) {
        // t reaches pi at the last row, which is why there is one row more than rings; p stops a
        // step short of 2 pi, because the indices close the circle.
        const double t = pi * i / rings, p = 2 * pi * j / segments;
        const V n{float(std::sin(t) * std::cos(p)), float(std::cos(t)),
                  float(std::sin(t) * std::sin(p))};
        normals.push_back(n);
        positions.push_back({float(r * n[0]), float(r * n[1]), float(r * n[2])});
      }
    // The modulo joins the last column to the first without repeated seam vertices: with 32
    // segments, at(2, 32) is 64, the same vertex as at(2, 0).
    auto at = [&](int i, int j) { return uint32_t(i * segments + j % segments); };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        // Outward: the ring order runs clockwise seen from outside.
        indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      }
  }
};

// Copies the bytes as they lie in memory, so the binary formats come out little-endian only on a
// little-endian machine.
void Put(std::string& s, const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); }

std::string Stl(const Sphere& m) {
  std::string s(80, ' ');
  const uint32_t n = uint32_t(m.indices.size() / 3);
  Put(s, &n, 4);
  // The exact final size: 84 bytes of header and count, then 50 a facet (12 normal, 36 corners, 2
  // attribute bytes). 960 triangles take 48,084 bytes.
  s.reserve(84 + std::size_t(n) * 50);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const V &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
            &c = m.positions[m.indices[t + 2]];
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // In the first ring, the triangles with two corners on the pole have no area; their normal
    // stays zero instead of being divided by zero.
    if (len > 0) nx /= len, ny /= len, nz /= len;
    const float normal[3] = {float(nx), float(ny), float(nz)};
    Put(s, normal, 12);
    for (const V* v : {&a, &b, &c}) Put(s, v->data(), 12);
    s.append(2, '\0');
  }
  return s;
}

std::string Ply(const Sphere& m) {
  // The property order here must match the order of the bytes appended below.
  std::string s = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                  std::to_string(m.positions.size()) +
                  "\nproperty float x\nproperty float y\nproperty float z\n"
                  "property float nx\nproperty float ny\nproperty float nz\nelement face " +
                  std::to_string(m.indices.size() / 3) +
                  "\nproperty list uchar int vertex_indices\nend_header\n";
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    Put(s, m.positions[i].data(), 12);
    Put(s, m.normals[i].data(), 12);
  }
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    // The list's length as one byte, then three 4-byte indices: 13 bytes a face.
    s += char(3);
    Put(s, &m.indices[t], 12);
  }
  return s;
}

// With `normals` false, positions and faces only, which readers then shade flat.
std::string Obj(const Sphere& m, bool normals) {
  std::string s = "o sphere\n";
  char line[128];
  for (const V& p : m.positions) {
    // The returned length is used unchecked, so a line must fit the buffer; coordinates within +-3
    // keep it far below 128 characters.
    const int n = std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p[0], p[1], p[2]);
    s.append(line, std::size_t(n));
  }
  if (normals)
    for (const V& p : m.normals) {
      const int n = std::snprintf(line, sizeof line, "vn %.6f %.6f %.6f\n", p[0], p[1], p[2]);
      s.append(line, std::size_t(n));
    }
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    // OBJ counts vertices from 1.
    const uint32_t a = m.indices[t] + 1, b = m.indices[t + 1] + 1, c = m.indices[t + 2] + 1;
    const int n =
        normals ? std::snprintf(line, sizeof line, "f %u//%u %u//%u %u//%u\n", a, a, b, b, c, c)
                : std::snprintf(line, sizeof line, "f %u %u %u\n", a, b, c);
    s.append(line, std::size_t(n));
  }
  return s;
}

std::string Glb(const Sphere& m) {
  // The binary part holds positions, normals and indices in that order, and the buffer views in
  // the JSON repeat it as offsets 0, vb and 2 * vb.
  const std::size_t vb = m.positions.size() * 12, ib = m.indices.size() * 4;
  std::string bin;
  for (const V& p : m.positions) Put(bin, p.data(), 12);
  for (const V& p : m.normals) Put(bin, p.data(), 12);
  Put(bin, m.indices.data(), ib);
  // The position bounds of -3 and 3 are written out by hand and follow the radius r in Sphere;
  // change both together.
  const std::string json =
      "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
      "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":"
      "{\"POSITION\":0,\"NORMAL\":1},\"indices\":2}]}],"
      "\"buffers\":[{\"byteLength\":" +
      std::to_string(bin.size()) +
      "}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" + std::to_string(vb) +
      "},{\"buffer\":0,\"byteOffset\":" + std::to_string(vb) +
      ",\"byteLength\":" + std::to_string(vb) +
      "},{\"buffer\":0,\"byteOffset\":" + std::to_string(2 * vb) +
      ",\"byteLength\":" + std::to_string(ib) +
      "}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
      std::to_string(m.positions.size()) +
      ",\"type\":\"VEC3\",\"min\":[-3,-3,-3],\"max\":[3,3,3]},{\"bufferView\":1,"
      "\"componentType\":5126,\"count\":" +
      std::to_string(m.normals.size()) +
      ",\"type\":\"VEC3\"},{\"bufferView\":2,\"componentType\":5125,\"count\":" +
      std::to_string(m.indices.size()) + ",\"type\":\"SCALAR\"}]}";
  std::string j = json;
  // GLB chunks must end on a multiple of 4, JSON padded with spaces. The outer modulo adds nothing
  // when the length already fits: 1001 gets 3 spaces, 1000 none.
  j.append((4 - j.size() % 4) % 4, ' ');
  bin.append((4 - bin.size() % 4) % 4, '\0');
  std::string s = "glTF";
  // The total counts the 12-byte file header and both 8-byte chunk headers, so it has to be taken
  // after the padding.
  const uint32_t head[2] = {2, uint32_t(12 + 8 + j.size() + 8 + bin.size())};
  Put(s, head, 8);
  const uint32_t jc[2] = {uint32_t(j.size()), 0x4E4F534A};
  Put(s, jc, 8);
  s += j;
  const uint32_t bc[2] = {uint32_t(bin.size()), 0x004E4942};
  Put(s, bc, 8);
  s += bin;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s stl|ply|obj|objv|glb FILE TRIANGLES\n", argv[0]);
    return 2;
  }
  const std::string format = argv[1];
  const Sphere m(std::atol(argv[3]));
  std::string bytes;
  if (format == "stl")
    bytes = Stl(m);
  else if (format == "ply")
    bytes = Ply(m);
  else if (format == "obj" || format == "objv")
    bytes = Obj(m, format == "obj");
  else if (format == "glb")
    bytes = Glb(m);
  else
    return std::fprintf(stderr, "unknown format %s\n", argv[1]), 2;
  // Opened only once the format is known, so a mistyped format leaves an existing file untouched.
  std::ofstream out(argv[2], std::ios::binary);
  out << bytes;
  // A failed open or write also shows up here, as the stream keeps its error state.
  if (!out.flush()) return std::fprintf(stderr, "cannot write %s\n", argv[2]), 1;
  // The real counts, which can differ from the N asked for.
  std::printf("triangles=%zu vertices=%zu bytes=%zu\n", m.indices.size() / 3, m.positions.size(),
              bytes.size());
  return 0;
}
