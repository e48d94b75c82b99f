// What a frame draws: the GL state the renderers set up, the matrix and colour calls, the
// view's primitives, its 3D text, the imported model and mesh. The renderers and the
// scene tables draw only into a canvas; the view hands out the one of its frames, and
// other canvases turn the same drawing into meshes or a log.
//
// Each call is a small struct of its arguments (namespace draw), so a canvas takes one
// CanvasCall and visits it: recording a frame, comparing two and replaying one need no
// list of calls of their own. A primitive's struct also says what it is: its solid (for
// meshes and bounds), its form on screen and its subdivisions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "exchange/Mesh.h"
#include "mesh/Geometry.h"
#include "render/GLApi.h"
#include "render/ModelGroups.h"
#include "scene/Scene.h"

namespace orvel {
namespace draw {

// GL state, as the fixed-function calls of the same names.
struct ClearColor {
  static constexpr const char* kName = "ClearColor";
  float r, g, b, a;
  auto Fields() const { return std::tie(r, g, b, a); }
  void Send(GLApi& gl) const { gl.ClearColor(r, g, b, a); }
};
struct Enable {
  static constexpr const char* kName = "Enable";
  unsigned cap;
  auto Fields() const { return std::tie(cap); }
  void Send(GLApi& gl) const { gl.Enable(cap); }
};
struct ShadeModel {
  static constexpr const char* kName = "ShadeModel";
  unsigned mode;
  auto Fields() const { return std::tie(mode); }
  void Send(GLApi& gl) const { gl.ShadeModel(mode); }
};
struct Materialfv {
  static constexpr const char* kName = "Materialfv";
  unsigned face, pname;
  std::array<float, 4> params;
  auto Fields() const { return std::tie(face, pname, params); }
  void Send(GLApi& gl) const { gl.Materialfv(face, pname, params); }
};
struct Materialf {
  static constexpr const char* kName = "Materialf";
  unsigned face, pname;
  float param;
  auto Fields() const { return std::tie(face, pname, param); }
  void Send(GLApi& gl) const { gl.Materialf(face, pname, param); }
};
// All four colour components on or off: off draws depth only.
struct ColorMask {
  static constexpr const char* kName = "ColorMask";
  bool on;
  auto Fields() const { return std::tie(on); }
  void Send(GLApi& gl) const { gl.ColorMask(on); }
};
// What is drawn up to EndOutline is drawn as its outline in the colour (r, g, b).
struct BeginOutline {
  static constexpr const char* kName = "BeginOutline";
  float r, g, b;
  auto Fields() const { return std::tie(r, g, b); }
  void Send(GLApi& gl) const { gl.BeginOutline(r, g, b); }
};
struct EndOutline {
  static constexpr const char* kName = "EndOutline";
  auto Fields() const { return std::tie(); }
  void Send(GLApi& gl) const { gl.EndOutline(); }
};

// The matrix and the colour.
struct PushMatrix {
  static constexpr const char* kName = "PushMatrix";
  auto Fields() const { return std::tie(); }
  void Send(GLApi& gl) const { gl.PushMatrix(); }
};
struct PopMatrix {
  static constexpr const char* kName = "PopMatrix";
  auto Fields() const { return std::tie(); }
  void Send(GLApi& gl) const { gl.PopMatrix(); }
};
struct Rotatef {
  static constexpr const char* kName = "Rotatef";
  float angle, x, y, z;
  auto Fields() const { return std::tie(angle, x, y, z); }
  void Send(GLApi& gl) const { gl.Rotatef(angle, x, y, z); }
};
struct Scalef {
  static constexpr const char* kName = "Scalef";
  float x, y, z;
  auto Fields() const { return std::tie(x, y, z); }
  void Send(GLApi& gl) const { gl.Scalef(x, y, z); }
};
struct Translated {
  static constexpr const char* kName = "Translated";
  double x, y, z;
  auto Fields() const { return std::tie(x, y, z); }
  void Send(GLApi& gl) const { gl.Translated(x, y, z); }
};
struct Color3d {
  static constexpr const char* kName = "Color3d";
  double r, g, b;
  auto Fields() const { return std::tie(r, g, b); }
  void Send(GLApi& gl) const { gl.Color3d(r, g, b); }
};
struct Color3f {
  static constexpr const char* kName = "Color3f";
  float r, g, b;
  auto Fields() const { return std::tie(r, g, b); }
  void Send(GLApi& gl) const { gl.Color3f(r, g, b); }
};

// A wire form drawn by GLU as it goes: a sphere of radius `base`, or a tube from z = 0
// (radius `base`) to z = `height` (radius `top`) with a disk on each end not of radius 0.
struct Quadric {
  bool sphere;
  double base, top, height;
  int32_t slices, stacks;
};

// The primitives, about the origin of the current matrix in the current colour. kKind is
// the table that draws them, Solid() the closed mesh (a wire form's too), Form() what the
// screen shows: triangles, edges or a GLU quadric. Divisions(), where there is one, names
// the two subdivision counts.
struct SolidSphere {
  static constexpr const char* kName = "SolidSphere";
  static constexpr int32_t kKind = kSphere;
  double radius;
  int32_t slices, stacks;
  auto Fields() const { return std::tie(radius, slices, stacks); }
  auto Divisions() { return std::tie(slices, stacks); }
  geometry::Mesh Solid() const { return geometry::Sphere(float(radius), slices, stacks); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireSphere : SolidSphere {
  static constexpr const char* kName = "WireSphere";
  Quadric Form() const { return {true, radius, 0, 0, slices, stacks}; }
};
struct SolidCone {
  static constexpr const char* kName = "SolidCone";
  static constexpr int32_t kKind = kCone;
  double base, height;
  int32_t slices, stacks;
  auto Fields() const { return std::tie(base, height, slices, stacks); }
  auto Divisions() { return std::tie(slices, stacks); }
  geometry::Mesh Solid() const {
    return geometry::Cone(float(base), float(height), slices, stacks);
  }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireCone : SolidCone {
  static constexpr const char* kName = "WireCone";
  Quadric Form() const { return {false, base, 0, height, slices, stacks}; }
};
struct SolidCube {
  static constexpr const char* kName = "SolidCube";
  static constexpr int32_t kKind = kCube;
  double edge;
  auto Fields() const { return std::tie(edge); }
  geometry::Mesh Solid() const { return geometry::Cube(float(edge)); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireCube : SolidCube {
  static constexpr const char* kName = "WireCube";
  geometry::Edges Form() const { return geometry::CubeEdges(float(edge)); }
};
struct SolidTorus {
  static constexpr const char* kName = "SolidTorus";
  static constexpr int32_t kKind = kTorus;
  double inner, outer;
  int32_t sides, rings;
  auto Fields() const { return std::tie(inner, outer, sides, rings); }
  auto Divisions() { return std::tie(sides, rings); }
  geometry::Mesh Solid() const { return geometry::Torus(float(inner), float(outer), sides, rings); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireTorus : SolidTorus {
  static constexpr const char* kName = "WireTorus";
  geometry::Edges Form() const {
    return geometry::TorusEdges(float(inner), float(outer), sides, rings);
  }
};
struct SolidIcosahedron {
  static constexpr const char* kName = "SolidIcosahedron";
  static constexpr int32_t kKind = kIcosahedron;
  float size;
  auto Fields() const { return std::tie(size); }
  geometry::Mesh Solid() const { return geometry::Icosahedron(size); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireIcosahedron : SolidIcosahedron {
  static constexpr const char* kName = "WireIcosahedron";
  geometry::Edges Form() const { return geometry::IcosahedronEdges(size); }
};
struct SolidTetrahedron {
  static constexpr const char* kName = "SolidTetrahedron";
  static constexpr int32_t kKind = kTetrahedron;
  float size;
  auto Fields() const { return std::tie(size); }
  geometry::Mesh Solid() const { return geometry::Tetrahedron(size); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireTetrahedron : SolidTetrahedron {
  static constexpr const char* kName = "WireTetrahedron";
  geometry::Edges Form() const { return geometry::TetrahedronEdges(size); }
};
struct SolidCylinder {
  static constexpr const char* kName = "SolidCylinder";
  static constexpr int32_t kKind = kCylinder;
  float base, top, height;
  int32_t slices, stacks;
  auto Fields() const { return std::tie(base, top, height, slices, stacks); }
  auto Divisions() { return std::tie(slices, stacks); }
  geometry::Mesh Solid() const { return geometry::Cylinder(base, top, height, slices, stacks); }
  geometry::Mesh Form() const { return Solid(); }
};
struct WireCylinder : SolidCylinder {
  static constexpr const char* kName = "WireCylinder";
  Quadric Form() const { return {false, base, top, height, slices, stacks}; }
};
struct SolidBox {
  static constexpr const char* kName = "SolidBox";
  static constexpr int32_t kKind = kBox;
  float width, height, depth;
  auto Fields() const { return std::tie(width, height, depth); }
  geometry::Mesh Solid() const { return geometry::Box(width, height, depth); }
  geometry::Mesh Form() const { return Solid(); }
};

// `text` (UTF-8) in the outline font `font` at (x, y, z), glyphs `size` high, in the
// packed RGB `colour`, lit like the scene.
struct DrawText3D {
  static constexpr const char* kName = "DrawText3D";
  int32_t font;
  std::string text;
  float x, y, z;
  double size;
  int32_t colour;
  auto Fields() const { return std::tie(font, text, x, y, z, size, colour); }
};

// A model's groups as a draw names them: the same groups object, rows and generation
// mean the same triangles. They are drawn in order, each in its colour, the trailing
// colour, if any, made current at the end; a canvas may keep what it made of them from
// one frame to the next while the generation stays.
struct DrawModelGroups {
  static constexpr const char* kName = "DrawModelGroups";
  const ModelGroups* groups;
  const ModelRow* rows;
  uint64_t generation;
  std::size_t groupCount;
  int32_t lastRow;
  auto Fields() const { return std::tie(groups, rows, generation, groupCount, lastRow); }
};
// A mesh model as a draw names it: the same scene object, object count and generation
// mean the same triangles. Lit by their normals, each vertex in its colour (the object's
// where it has none per vertex, white where it has none at all), back faces culled.
struct DrawMesh {
  static constexpr const char* kName = "DrawMesh";
  const exchange::MeshScene* mesh;
  uint64_t generation;
  std::size_t objectCount;
  auto Fields() const { return std::tie(mesh, generation, objectCount); }
};

}  // namespace draw

// One call of a canvas.
using CanvasCall =
    std::variant<draw::ClearColor, draw::Enable, draw::ShadeModel, draw::Materialfv,
                 draw::Materialf, draw::ColorMask, draw::BeginOutline, draw::EndOutline,
                 draw::PushMatrix, draw::PopMatrix, draw::Rotatef, draw::Scalef, draw::Translated,
                 draw::Color3d, draw::Color3f, draw::SolidSphere, draw::WireSphere, draw::SolidCone,
                 draw::WireCone, draw::SolidCube, draw::WireCube, draw::SolidTorus, draw::WireTorus,
                 draw::SolidIcosahedron, draw::WireIcosahedron, draw::SolidTetrahedron,
                 draw::WireTetrahedron, draw::SolidCylinder, draw::WireCylinder, draw::SolidBox,
                 draw::DrawText3D, draw::DrawModelGroups, draw::DrawMesh>;

// Whether a call is one of the primitives; and the primitives with subdivisions.
template <class T>
inline constexpr bool kIsPrimitive = requires(const T& t) {
  t.Solid();
};
template <class T>
inline constexpr bool kIsDivided = requires(T& t) {
  t.Divisions();
};

// The place of call type T among the CanvasCall alternatives: the same for the same call
// wherever it is asked.
template <class T, class Variant = CanvasCall>
constexpr std::size_t CallIndex() {
  return []<class... A>(std::type_identity<std::variant<A...>>) {
    std::size_t i = 0;
    (void)((std::is_same_v<T, A> ? true : (++i, false)) || ...);
    return i;
  }(std::type_identity<Variant>{});
}

// A variant of the canvas calls and `More`.
template <class... More>
struct CanvasCallsAnd {
  template <class... A>
  static std::variant<A..., More...> Of(std::type_identity<std::variant<A...>>);
  using type = decltype(Of(std::type_identity<CanvasCall>{}));
};

// Each field of two calls of one type the same bit for bit, so every NaN equals itself
// and a zero is not its negative.
template <class T>
bool SameCall(const T& a, const T& b);

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Every call below comes here.
  virtual void Call(const CanvasCall& call) = 0;

  void ClearColor(float r, float g, float b, float a) { Call(draw::ClearColor{r, g, b, a}); }
  void Enable(unsigned cap) { Call(draw::Enable{cap}); }
  void ShadeModel(unsigned mode) { Call(draw::ShadeModel{mode}); }
  void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& params) {
    Call(draw::Materialfv{face, pname, params});
  }
  void Materialf(unsigned face, unsigned pname, float param) {
    Call(draw::Materialf{face, pname, param});
  }
  void ColorMask(bool on) { Call(draw::ColorMask{on}); }
  void BeginOutline(float r, float g, float b) { Call(draw::BeginOutline{r, g, b}); }
  void EndOutline() { Call(draw::EndOutline{}); }

  void PushMatrix() { Call(draw::PushMatrix{}); }
  void PopMatrix() { Call(draw::PopMatrix{}); }
  void Rotatef(float angle, float x, float y, float z) { Call(draw::Rotatef{angle, x, y, z}); }
  void Scalef(float x, float y, float z) { Call(draw::Scalef{x, y, z}); }
  void Translated(double x, double y, double z) { Call(draw::Translated{x, y, z}); }
  void Color3d(double r, double g, double b) { Call(draw::Color3d{r, g, b}); }
  void Color3f(float r, float g, float b) { Call(draw::Color3f{r, g, b}); }

  void SolidSphere(double radius, int32_t slices, int32_t stacks) {
    Call(draw::SolidSphere{radius, slices, stacks});
  }
  void WireSphere(double radius, int32_t slices, int32_t stacks) {
    Call(draw::WireSphere{{radius, slices, stacks}});
  }
  void SolidCone(double base, double height, int32_t slices, int32_t stacks) {
    Call(draw::SolidCone{base, height, slices, stacks});
  }
  void WireCone(double base, double height, int32_t slices, int32_t stacks) {
    Call(draw::WireCone{{base, height, slices, stacks}});
  }
  void SolidCube(double edge) { Call(draw::SolidCube{edge}); }
  void WireCube(double edge) { Call(draw::WireCube{{edge}}); }
  void SolidTorus(double inner, double outer, int32_t sides, int32_t rings) {
    Call(draw::SolidTorus{inner, outer, sides, rings});
  }
  void WireTorus(double inner, double outer, int32_t sides, int32_t rings) {
    Call(draw::WireTorus{{inner, outer, sides, rings}});
  }
  void SolidIcosahedron(float size = 1.0f) { Call(draw::SolidIcosahedron{size}); }
  void WireIcosahedron(float size = 1.0f) { Call(draw::WireIcosahedron{{size}}); }
  void SolidTetrahedron(float size = 1.0f) { Call(draw::SolidTetrahedron{size}); }
  void WireTetrahedron(float size = 1.0f) { Call(draw::WireTetrahedron{{size}}); }
  // The counts are taken by reference, as the view's operation takes them; they are read.
  void SolidCylinder(float base, float top, float height, int32_t& slices, int32_t& stacks) {
    Call(draw::SolidCylinder{base, top, height, slices, stacks});
  }
  void WireCylinder(float base, float top, float height, int32_t& slices, int32_t& stacks) {
    Call(draw::WireCylinder{{base, top, height, slices, stacks}});
  }
  void SolidBox(float width, float height, float depth) {
    Call(draw::SolidBox{width, height, depth});
  }

  void DrawText3D(int32_t font, const std::string& text, float x, float y, float z, double size,
                  int32_t colour) {
    Call(draw::DrawText3D{font, text, x, y, z, size, colour});
  }
  void DrawModelGroups(const ModelGroups& groups, uint64_t generation) {
    Call(draw::DrawModelGroups{&groups, groups.Rows, generation, groups.Groups.size(),
                               groups.LastRow});
  }
  void DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) {
    Call(draw::DrawMesh{&mesh, generation, mesh.objects.size()});
  }
};

namespace draw_detail {
// An array or a vector of floating-point numbers.
template <class T>
concept FloatRange = requires(const T& t) {
  t.data();
  t.size();
}
&&std::is_floating_point_v<std::remove_cvref_t<decltype(*std::declval<const T&>().data())>>;

template <class T>
bool SameBits(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  } else if constexpr (FloatRange<T>) {
    return a.size() == b.size() &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof *a.data()) == 0);
  } else {
    return a == b;
  }
}
}  // namespace draw_detail

template <class T>
bool SameCall(const T& a, const T& b) {
  return std::apply(
      [&](const auto&... x) {
        return std::apply([&](const auto&... y) { return (draw_detail::SameBits(x, y) && ...); },
                          b.Fields());
      },
      a.Fields());
}

}  // namespace orvel
