// Extruded text from FreeType outlines, tessellated with the GLU tessellator (no GL
// context is needed for it).
#include "mesh/GlyphSolid.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "scene/Utf8.h"

namespace orvel::geometry {
namespace {

struct P2 {
  double x, y;
  bool operator==(const P2&) const = default;
};
using Loop = std::vector<P2>;

// Curves are flattened into this many straight pieces, as the outline font's own glyphs are.
constexpr int kCurveSteps = 5;

struct Flattener {
  std::vector<Loop> loops;
  P2 last{0, 0};
  double scale = 1.0 / 64;  // 26.6 fixed point

  P2 At(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
  void Add(P2 p) {
    if (loops.back().empty() || !(loops.back().back() == p)) loops.back().push_back(p);
    last = p;
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->loops.emplace_back();
    f->Add(f->At(to));
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    if (!f->loops.empty()) f->Add(f->At(to));
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    if (f->loops.empty()) return 0;
    const P2 a = f->last, b = f->At(control), c = f->At(to);
    for (int i = 1; i <= kCurveSteps; ++i) {
      const double t = double(i) / kCurveSteps, u = 1 - t;
      f->Add({u * u * a.x + 2 * u * t * b.x + t * t * c.x,
              u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    if (f->loops.empty()) return 0;
    const P2 a = f->last, b = f->At(c1), c = f->At(c2), d = f->At(to);
    for (int i = 1; i <= kCurveSteps; ++i) {
      const double t = double(i) / kCurveSteps, u = 1 - t;
      const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
      f->Add(
          {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y});
    }
    return 0;
  }
};

// Drops repeated points (the closing repeat too), then, one at a time, points that lie on
// a straight line with their neighbours; what is left with fewer than three points is no
// loop.
Loop Cleaned(const Loop& in) {
  Loop out;
  for (const P2& p : in)
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  while (out.size() > 1 && out.front() == out.back()) out.pop_back();
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3;) {
      const size_t n = out.size();
      const P2& prev = out[(i + n - 1) % n];
      const P2& p = out[i];
      const P2& next = out[(i + 1) % n];
      const double cross = (p.x - prev.x) * (next.y - p.y) - (p.y - prev.y) * (next.x - p.x);
      if (cross == 0) {
        out.erase(out.begin() + long(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
  if (out.size() < 3) out.clear();
  return out;
}

// Where the filled region touches itself at a point (two loops meeting at a corner, or a
// loop passing a point twice), each of the corners there is moved a hair into its own
// filled side, so that every wall edge belongs to one solid piece only.
void SeparateTouchingCorners(std::vector<Loop>& loops) {
  std::map<std::pair<double, double>, int> seen;
  for (const Loop& l : loops)
    for (const P2& p : l) ++seen[{p.x, p.y}];
  constexpr double kHair = 1.0 / 256;  // glyph units; far below what a picture shows
  for (Loop& l : loops) {
    const Loop before = l;
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
      const P2& p = before[i];
      if (seen[{p.x, p.y}] < 2) continue;
      const P2& a = before[(i + n - 1) % n];
      const P2& b = before[(i + 1) % n];
      // The filled side is on the left of each edge.
      auto left = [](double dx, double dy) {
        const double len = std::hypot(dx, dy);
        return P2{-dy / len, dx / len};
      };
      const P2 l1 = left(p.x - a.x, p.y - a.y), l2 = left(b.x - p.x, b.y - p.y);
      P2 in{l1.x + l2.x, l1.y + l2.y};
      double len = std::hypot(in.x, in.y);
      if (len < 1e-9) in = l1, len = 1;
      l[i] = {p.x + kHair * in.x / len, p.y + kHair * in.y / len};
    }
  }
}

// The tessellator can give triangles whose three corners lie on one line where a diagonal
// runs along an edge of the outline. Each such sliver is taken out and the triangle on the
// other side of its long edge is split at the sliver's middle corner, so the faces stay
// closed.
void RepairSlivers(const std::vector<P2>& points, std::vector<size_t>& tris) {
  auto flat = [&](size_t t) {
    const P2 &a = points[tris[t]], &b = points[tris[t + 1]], &c = points[tris[t + 2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0;
  };
  for (int guard = 0; guard < 10000; ++guard) {
    size_t t = 0;
    while (t < tris.size() && !flat(t)) t += 3;
    if (t >= tris.size()) return;
    // The middle corner lies between the other two.
    size_t mid = 0;
    for (size_t k = 0; k < 3; ++k) {
      const P2 &m = points[tris[t + k]], &u = points[tris[t + (k + 1) % 3]],
               &v = points[tris[t + (k + 2) % 3]];
      if ((m.x - u.x) * (m.x - v.x) + (m.y - u.y) * (m.y - v.y) <= 0) mid = k;
    }
    const size_t m = tris[t + mid], u = tris[t + (mid + 1) % 3], v = tris[t + (mid + 2) % 3];
    tris.erase(tris.begin() + long(t), tris.begin() + long(t) + 3);
    // The sliver has the edge u -> v, so its neighbour has v -> u.
    for (size_t s = 0; s < tris.size(); s += 3) {
      for (size_t k = 0; k < 3; ++k) {
        if (tris[s + k] == v && tris[s + (k + 1) % 3] == u) {
          const size_t w = tris[s + (k + 2) % 3];
          tris[s] = v, tris[s + 1] = m, tris[s + 2] = w;
          tris.insert(tris.end(), {m, u, w});
          s = tris.size();
          break;
        }
      }
    }
  }
}

using TessFn = void(GLAPIENTRY*)();

// What one run of the tessellator gives back: loops (boundary mode) or triangles.
// Each point handed to the tessellator is its x, y, z and its number in `points`.
struct TessPoint {
  double xyz[3];
  size_t index;
};

struct TessOut {
  std::deque<TessPoint> store;  // every point handed over or made at a crossing
  std::vector<P2> points;       // by number
  std::vector<Loop> loops;
  std::vector<size_t> triangles;  // three point numbers per triangle
  std::vector<size_t> current;
  bool failed = false;

  TessPoint* Add(double x, double y) {
    store.push_back({{x, y, 0}, points.size()});
    points.push_back({x, y});
    return &store.back();
  }
};

void GLAPIENTRY OnBegin(GLenum, void* data) { static_cast<TessOut*>(data)->current.clear(); }
void GLAPIENTRY OnVertex(void* vertex, void* data) {
  static_cast<TessOut*>(data)->current.push_back(static_cast<const TessPoint*>(vertex)->index);
}
void GLAPIENTRY OnEndLoop(void* data) {
  auto* out = static_cast<TessOut*>(data);
  Loop loop;
  for (size_t i : out->current) loop.push_back(out->points[i]);
  out->loops.push_back(std::move(loop));
}
void GLAPIENTRY OnEndTriangles(void* data) {
  auto* out = static_cast<TessOut*>(data);
  out->triangles.insert(out->triangles.end(), out->current.begin(), out->current.end());
}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}  // asks for separate triangles only
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** result, void* data) {
  *result = static_cast<TessOut*>(data)->Add(coords[0], coords[1]);
}
void GLAPIENTRY OnError(GLenum, void* data) { static_cast<TessOut*>(data)->failed = true; }

// Boundary mode: the outline of the region the nonzero rule fills, outer loops counter-
// clockwise and holes clockwise (the filled side always on the left). Otherwise the
// triangles of that region, counter-clockwise.
TessOut Tessellate(const std::vector<Loop>& loops, bool boundary) {
  TessOut out;
  GLUtesselator* tess = gluNewTess();
  if (!tess) {
    out.failed = true;
    return out;
  }
  gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                  boundary ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_POSITIVE);
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
  gluTessNormal(tess, 0, 0, 1);
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessFn>(OnBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessFn>(OnVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA,
                  reinterpret_cast<TessFn>(boundary ? OnEndLoop : OnEndTriangles));
  if (!boundary)
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessFn>(OnEdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessFn>(OnCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessFn>(OnError));
  gluTessBeginPolygon(tess, &out);
  for (const Loop& loop : loops) {
    gluTessBeginContour(tess);
    for (const P2& p : loop) {
      TessPoint* t = out.Add(p.x, p.y);
      gluTessVertex(tess, t->xyz, t);
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  return out;
}

struct FreeType {
  FT_Library lib = nullptr;
  std::map<std::string, FT_Face> faces;  // a face that failed to open is kept as null
  FreeType() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~FreeType() {
    for (auto& [file, face] : faces)
      if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  FT_Face Face(const std::string& file) {
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (lib && FT_New_Face(lib, file.c_str(), 0, &face) != 0) face = nullptr;
    if (face && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
      FT_Set_Charmap(face, face->charmaps[0]);
    faces[file] = face;
    return face;
  }
};

FreeType& Fonts() {
  static FreeType ft;
  return ft;
}

Vec3 V(double x, double y, double z) { return {float(x), float(y), float(z)}; }

void Push(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n) {
  m.positions.insert(m.positions.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
}

// One glyph's outline resolved into loops, in units with the pen at the origin.
std::vector<Loop> GlyphLoops(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  Flattener f;
  FT_Outline_Funcs funcs{};
  funcs.move_to = &Flattener::MoveTo;
  funcs.line_to = &Flattener::LineTo;
  funcs.conic_to = &Flattener::ConicTo;
  funcs.cubic_to = &Flattener::CubicTo;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) != 0) return {};
  std::vector<Loop> raw;
  for (Loop& l : f.loops)
    if (Loop c = Cleaned(l); !c.empty()) raw.push_back(std::move(c));
  if (raw.empty()) return {};
  TessOut resolved = Tessellate(raw, true);
  if (resolved.failed) return {};
  std::vector<Loop> loops;
  for (Loop& l : resolved.loops)
    if (Loop c = Cleaned(l); !c.empty()) loops.push_back(std::move(c));
  SeparateTouchingCorners(loops);
  return loops;
}

// The extruded glyph at pen position (px, py) appended to `m`.
void Extrude(Mesh& m, const std::vector<Loop>& loops, double px, double py, double depth) {
  if (loops.empty()) return;
  TessOut faces = Tessellate(loops, false);
  if (faces.failed) return;
  RepairSlivers(faces.points, faces.triangles);
  const double zb = -depth;
  const auto& t = faces.triangles;
  const auto& fp = faces.points;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = V(px + fp[t[i]].x, py + fp[t[i]].y, 0),
               b = V(px + fp[t[i + 1]].x, py + fp[t[i + 1]].y, 0),
               c = V(px + fp[t[i + 2]].x, py + fp[t[i + 2]].y, 0);
    Push(m, a, b, c, {0, 0, 1});
    Push(m, {a[0], a[1], float(zb)}, {c[0], c[1], float(zb)}, {b[0], b[1], float(zb)}, {0, 0, -1});
  }
  if (depth == 0) return;
  for (const Loop& loop : loops) {
    for (size_t i = 0; i < loop.size(); ++i) {
      const P2& p = loop[i];
      const P2& q = loop[(i + 1) % loop.size()];
      // The filled side is on the left of p -> q, so the wall faces right.
      const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
      const Vec3 n = V(dy / len, -dx / len, 0);
      const Vec3 af = V(px + p.x, py + p.y, 0), bf = V(px + q.x, py + q.y, 0);
      const Vec3 ab = V(px + p.x, py + p.y, zb), bb = V(px + q.x, py + q.y, zb);
      Push(m, af, ab, bb, n);
      Push(m, af, bb, bf, n);
    }
  }
}

}  // namespace

Mesh TextSolid(const std::string& faceFile, const std::string& text, float units, float depth) {
  Mesh m;
  FT_Face face = Fonts().Face(faceFile);
  if (!face || !(units > 0)) return m;
  if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(double(units) * 64)), 72, 72) != 0) return m;
  const std::vector<char32_t> chars = DecodeUtf8(text);
  // Glyph outlines are the same wherever the glyph stands: resolve each once.
  std::map<FT_UInt, std::vector<Loop>> loopsOf;
  double penX = 0, penY = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(chars[i]));
    auto it = loopsOf.find(index);
    if (it == loopsOf.end()) it = loopsOf.emplace(index, GlyphLoops(face, index)).first;
    Extrude(m, it->second, penX, penY, depth);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    double advanceX = face->glyph->advance.x / 64.0, advanceY = face->glyph->advance.y / 64.0;
    if (i + 1 < chars.size() && FT_HAS_KERNING(face)) {
      const FT_UInt next = FT_Get_Char_Index(face, FT_ULong(chars[i + 1]));
      FT_Vector kern{};
      if (index && next && FT_Get_Kerning(face, index, next, FT_KERNING_UNFITTED, &kern) == 0) {
        advanceX += kern.x / 64.0;
        advanceY += kern.y / 64.0;
      }
    }
    penX += advanceX;
    penY += advanceY;
  }
  return m;
}

}  // namespace orvel::geometry
