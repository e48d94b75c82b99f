// What the mesh readers share: the memory check before allocating, flat normals, bounded
// text scanning and little- or big-endian numbers read from bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/Mesh.h"
#include "exchange/MeshRead.h"
#include "scene/Result.h"

namespace orvel::exchange::detail {

// Bytes one vertex of a finished mesh takes: position, normal, colour and its index.
inline constexpr uint64_t kVertexBytes = sizeof(Vec3) * 2 + sizeof(Rgb8) + sizeof(uint32_t);

// Fails with the reader's message when `bytes` exceed the limit; counts that overflow the
// product count as too many. `what` names the data ("4000000000 triangles").
Status CheckMemory(uint64_t count, uint64_t bytesEach, const ReadLimits& limits,
                   const std::string& what);

// The reading budget's refusals, each naming what passed which of the limits.
Status CheckTriangles(uint64_t triangles, const ReadLimits& limits);
Status CheckNodes(uint64_t count, const ReadLimits& limits, const char* what);
Status CheckDepth(uint64_t depth, const ReadLimits& limits, const char* what);
// Bytes read from the model and its side files together, `read` of them so far.
Status CheckBytes(uint64_t read, const ReadLimits& limits);
// What is left of the bytes the model and its side files may take together.
inline uint64_t BytesLeft(uint64_t read, const ReadLimits& limits) {
  return read < limits.bytes ? limits.bytes - read : 0;
}

// The unit normal of the triangle a, b, c counter-clockwise; (0, 0, 0) for a degenerate one.
// Inline, as the readers call these for every triangle.
inline Vec3 FlatNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double ux = double(b[0]) - a[0], uy = double(b[1]) - a[1], uz = double(b[2]) - a[2];
  const double vx = double(c[0]) - a[0], vy = double(c[1]) - a[1], vz = double(c[2]) - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(len > 0) || !std::isfinite(len)) return {0, 0, 0};
  return {float(nx / len), float(ny / len), float(nz / len)};
}

inline bool Finite(const Vec3& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// A vector scaled to unit length, or none when it has no length or is not finite.
inline bool Normalised(Vec3& v) {
  const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  if (!(len > 0) || !std::isfinite(len)) return false;
  v = {float(v[0] / len), float(v[1] / len), float(v[2] / len)};
  return true;
}

// Appends triangle a, b, c as three vertices of its own, with its flat normal (or `normal`
// where one is given, nonzero) and colour.
inline void AddFlatTriangle(MeshObject& o, const Vec3& a, const Vec3& b, const Vec3& c,
                            const Rgb8* ca = nullptr, const Rgb8* cb = nullptr,
                            const Rgb8* cc = nullptr, const Vec3* normal = nullptr) {
  Vec3 n = normal ? *normal : Vec3{0, 0, 0};
  if (!normal || !Normalised(n)) n = FlatNormal(a, b, c);
  const uint32_t first = uint32_t(o.positions.size());
  o.positions.push_back(a);
  o.positions.push_back(b);
  o.positions.push_back(c);
  o.normals.insert(o.normals.end(), 3, n);
  if (ca) {
    o.colours.push_back(*ca);
    o.colours.push_back(*cb);
    o.colours.push_back(*cc);
  }
  o.indices.push_back(first);
  o.indices.push_back(first + 1);
  o.indices.push_back(first + 2);
}

// Reserves room for `vertices` vertices of a flat mesh (with colours when `coloured`).
void ReserveFlat(MeshObject& o, uint64_t vertices, bool coloured);

// Whitespace-separated words of a text, with the line they are on.
class TextWords {
 public:
  explicit TextWords(std::string_view text) : text_(text) {}
  // The next word, across line ends; false at the end of the text.
  bool Next(std::string_view& word);
  // The next word on the current line only; false at its end (the line is not left).
  bool NextOnLine(std::string_view& word);
  // Moves past the end of the current line.
  void SkipLine();
  bool AtEnd();
  int line() const { return line_; }
  std::size_t offset() const { return p_; }
  // Words of '#' comments are skipped (OFF and OBJ-like text).
  bool skipComments = false;

 private:
  void SkipSpace(bool acrossLines);
  std::string_view text_;
  std::size_t p_ = 0;
  int line_ = 1;
};

bool ParseFloat(std::string_view word, float& out);
bool ParseDouble(std::string_view word, double& out);
bool ParseUnsigned(std::string_view word, uint64_t& out);
bool ParseSigned(std::string_view word, int64_t& out);

// Lower-case ASCII copy.
std::string Lower(std::string_view s);

// Numbers read from bytes in a stated byte order, never by casting memory.
inline uint32_t Load32(const unsigned char* p, bool big) {
  return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
             : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}
inline uint16_t Load16(const unsigned char* p, bool big) {
  return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
inline uint64_t Load64(const unsigned char* p, bool big) {
  const uint64_t a = Load32(p, big), b = Load32(p + 4, big);
  return big ? (a << 32 | b) : (b << 32 | a);
}
inline float LoadFloat(const unsigned char* p, bool big) {
  const uint32_t u = Load32(p, big);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double LoadDouble(const unsigned char* p, bool big) {
  const uint64_t u = Load64(p, big);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

}  // namespace orvel::exchange::detail
