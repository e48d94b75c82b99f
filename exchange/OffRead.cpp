// OFF and COFF: counts, vertices, faces.
#include <cmath>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"

namespace orvel::exchange {

using namespace detail;

namespace {

Result<MeshScene> Fail(const TextWords& w, const std::string& s) {
  return Result<MeshScene>::Fail("line " + std::to_string(w.line()) + ": " + s);
}

// A colour component: whole numbers 0..255, or fractions 0..1 when written with a point.
uint8_t Component(std::string_view word, double v) {
  // The spelling decides the scale, not the value: "1" is 1 of 255, while "1.0" becomes 255 and
  // "0.5" becomes 127.5, rounded to 128.
  const bool fraction = word.find_first_of(".eE") != std::string_view::npos;
  if (fraction) v *= 255.0;
  // Written as a negation so that a NaN, which fails every comparison, also ends here and never
  // reaches lround.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint8_t(std::lround(v));
}

// The rest of a line as a colour (three or four numbers, the fourth ignored); false when
// the line holds none.
bool LineColour(TextWords& words, Rgb8& c) {
  std::string_view w[4];
  double v[4];
  int n = 0;
  while (n < 4 && words.NextOnLine(w[n])) {
    if (!ParseDouble(w[n], v[n])) return false;
    ++n;
  }
  // One or two numbers are no colour. The words tried are used up either way, and `c` is left
  // untouched on failure.
  if (n < 3) return false;
  c = {Component(w[0], v[0]), Component(w[1], v[1]), Component(w[2], v[2])};
  return true;
}

}  // namespace

Result<MeshScene> ReadOff(std::string_view bytes, const ReadLimits& limits) {
  TextWords words(bytes);
  words.skipComments = true;
  std::string_view w;
  if (!words.Next(w) || (w != "OFF" && w != "COFF"))
    return Result<MeshScene>::Fail("not an OFF file (it starts with \"OFF\")");
  // Taken now because `w` is reused for the vertices' words below.
  const bool vertexColours = w == "COFF";
  uint64_t nv = 0, nf = 0, ne = 0;
  std::string_view a, b, c;
  // The edge count must be a number but is not used afterwards.
  if (!words.Next(a) || !words.Next(b) || !words.Next(c) || !ParseUnsigned(a, nv) ||
      !ParseUnsigned(b, nf) || !ParseUnsigned(c, ne))
    return Fail(words, "the vertex, face and edge counts expected");
  // A vertex takes at least six bytes of text ("0 0 0\n"), a face at least two.
  const uint64_t left = bytes.size() - words.offset();
  // Dividing what is left, rather than multiplying the counts, cannot overflow: 600 bytes left
  // allow at most 100 vertices and 300 faces. This must precede the reserves, whose sizes come
  // from the file.
  if (nv > left / 6 || nf > left / 2)
    return Fail(words, std::to_string(nv) + " vertices and " + std::to_string(nf) +
                           " faces are more than the file holds");
  // Keeps every vertex number within the uint32_t that `corners` holds.
  if (nv > UINT32_MAX) return Fail(words, "too many vertices");
  if (Status st =
          CheckMemory(nv, sizeof(Vec3) + sizeof(Rgb8), limits, std::to_string(nv) + " vertices");
      !st)
    return Result<MeshScene>::Fail(st.fault());
  std::vector<Vec3> positions;
  std::vector<Rgb8> colours;
  positions.reserve(nv);
  if (vertexColours) colours.reserve(nv);
  for (uint64_t k = 0; k < nv; ++k) {
    Vec3 p;
    for (float& x : p)
      if (!words.Next(w) || !ParseFloat(w, x))
        return Fail(words, "vertex " + std::to_string(k) + ": three finite numbers expected");
    positions.push_back(p);
    if (vertexColours) {
      Rgb8 col;
      if (!LineColour(words, col))
        return Fail(words, "vertex " + std::to_string(k) + ": a colour expected");
      colours.push_back(col);
    }
    // Drops extra numbers after the vertex, which would otherwise be read as the next vertex's
    // coordinates.
    words.SkipLine();
  }
  MeshScene scene;
  MeshObject o;
  bool faceColours = false;
  std::vector<uint32_t> corners;
  for (uint64_t k = 0; k < nf; ++k) {
    uint64_t n = 0;
    if (!words.Next(w) || !ParseUnsigned(w, n))
      return Fail(words, "face " + std::to_string(k) + ": its corner count expected");
    // Bounds `n` before the loop and before the size arithmetic below, where a huge count could
    // wrap.
    if (n > bytes.size()) return Fail(words, "face " + std::to_string(k) + ": too many corners");
    corners.clear();
    for (uint64_t j = 0; j < n; ++j) {
      uint64_t i = 0;
      if (!words.NextOnLine(w) || !ParseUnsigned(w, i))
        return Fail(words, "face " + std::to_string(k) + ": " + std::to_string(n) +
                               " vertex numbers expected on its line");
      // Vertices are numbered from 0, so `nv` itself is already out of range.
      if (i >= nv)
        return Fail(words, "face " + std::to_string(k) + " names vertex " + std::to_string(i) +
                               " of " + std::to_string(nv));
      corners.push_back(uint32_t(i));
    }
    // What follows the corners on the line: "3 0 1 2 255 0 0" is a red triangle of vertices 0, 1
    // and 2.
    Rgb8 fc;
    const bool coloured = LineColour(words, fc);
    words.SkipLine();
    // Must come before `n - 2`, which is unsigned and would wrap for 0 or 1.
    if (n < 3) continue;
    if (Status st =
            CheckMemory(o.positions.size() + 3 * (n - 2), kVertexBytes, limits, "the faces");
        !st)
      return Result<MeshScene>::Fail(st.fault());
    // Positions are held three to a triangle, so a third of them is the count so far; a face of n
    // corners adds n - 2.
    if (Status st = CheckTriangles(o.positions.size() / 3 + (n - 2), limits); !st)
      return Result<MeshScene>::Fail(st.fault());
    // Runs once, at the first coloured face, to bring the colours level with the positions: two
    // earlier triangles get six entries. Colours of the vertices take precedence over those of
    // faces.
    if (coloured && !faceColours && !vertexColours) {
      // Faces before the first coloured one are white.
      o.colours.assign(o.positions.size(), Rgb8{});
      faceColours = true;
    }
    // A fan around the first corner: corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3.
    for (uint64_t j = 1; j + 1 < n; ++j) {
      const uint32_t t[3] = {corners[0], corners[j], corners[j + 1]};
      if (vertexColours) {
        AddFlatTriangle(o, positions[t[0]], positions[t[1]], positions[t[2]], &colours[t[0]],
                        &colours[t[1]], &colours[t[2]]);
      } else if (faceColours) {
        // Once one face has had a colour, uncoloured ones must pass one too, or colours and
        // positions would no longer match in number.
        const Rgb8 col = coloured ? fc : Rgb8{};
        AddFlatTriangle(o, positions[t[0]], positions[t[1]], positions[t[2]], &col, &col, &col);
      } else {
        AddFlatTriangle(o, positions[t[0]], positions[t[1]], positions[t[2]]);
      }
    }
  }
  scene.objects.push_back(std::move(o));
  return scene;
}

}  // namespace orvel::exchange
