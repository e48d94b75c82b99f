// Fixed-function drawing of the view's primitives.
#include "render/Primitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "mesh/Geometry.h"
#include "render/KeptShapes.h"

namespace orvel::prims {
namespace {

void Draw(const geometry::Mesh& m) {
  glBegin(GL_TRIANGLES);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    glNormal3fv(m.normals[i].data());
    glVertex3fv(m.positions[i].data());
  }
  glEnd();
}

void Draw(const geometry::Edges& e) {
  glBegin(GL_LINES);
  for (size_t i = 0; i < e.points.size(); ++i) {
    glNormal3fv(e.normals[i].data());
    glVertex3fv(e.points[i].data());
  }
  glEnd();
}

ShapeVertices VerticesOf(const geometry::Mesh& m) {
  return {GL_TRIANGLES, &m.positions, &m.normals};
}
ShapeVertices VerticesOf(const geometry::Edges& e) { return {GL_LINES, &e.points, &e.normals}; }

// What each primitive is kept as: its kind in the kept shapes' keys.
enum Kind : int32_t {
  kSolidSphere = 1,
  kWireSphere,
  kSolidCone,
  kWireCone,
  kSolidCylinder,
  kWireCylinder,
  kSolidCube,
  kWireCube,
  kSolidBox,
  kSolidTorus,
  kWireTorus,
  kSolidIcosahedron,
  kWireIcosahedron,
  kSolidTetrahedron,
  kWireTetrahedron,
};

// The shape `make` gives, drawn from its kept buffer once it is made.
template <class Make>
void Kept(Kind kind, std::initializer_list<double> args, Make&& make) {
  const ShapeKey key(kind, args);
  if (DrawKept(key)) return;
  const auto shape = make();
  if (!KeepAndDraw(key, VerticesOf(shape))) Draw(shape);
}

// GLU's calls for a shape, kept as a display list of about `vertices` vertices.
template <class Calls>
void KeptCalls(Kind kind, std::initializer_list<double> args, int64_t vertices, Calls&& calls) {
  const ShapeKey key(kind, args);
  if (DrawKept(key)) return;
  if (!KeepCallsAndDraw(key, vertices, calls)) calls();
}

// Vertices of GLU's wire quadrics, about: two per line of the slices x stacks net.
int64_t WireVertices(int32_t slices, int32_t stacks) {
  return 4 * (int64_t(std::clamp<int32_t>(slices, 2, geometry::kMaxSubdivisions)) + 1) *
         (int64_t(std::clamp<int32_t>(stacks, 1, geometry::kMaxSubdivisions)) + 1);
}

// GLU needs at least 2 slices and 1 stack; huge counts are clamped like the meshes'.
GLint Slices(int32_t n) { return std::clamp<int32_t>(n, 2, geometry::kMaxSubdivisions); }
GLint Stacks(int32_t n) { return std::clamp<int32_t>(n, 1, geometry::kMaxSubdivisions); }

class Quadric {
 public:
  explicit Quadric(GLenum style) : q_(gluNewQuadric()) {
    if (q_) {
      gluQuadricDrawStyle(q_, style);
      gluQuadricNormals(q_, GLU_SMOOTH);
    }
  }
  ~Quadric() {
    if (q_) gluDeleteQuadric(q_);
  }
  Quadric(const Quadric&) = delete;
  Quadric& operator=(const Quadric&) = delete;
  GLUquadric* get() const { return q_; }

 private:
  GLUquadric* q_;
};

void Sphere(GLenum style, double radius, int32_t slices, int32_t stacks) {
  Quadric q(style);
  if (q.get()) gluSphere(q.get(), radius, Slices(slices), Slices(stacks));
}

// A tube from z = 0 to z = height with a disk at each end whose radius is not zero.
void Cylinder(GLenum style, double base, double top, double height, int32_t slices,
              int32_t stacks) {
  Quadric q(style);
  if (!q.get()) return;
  gluCylinder(q.get(), base, top, height, Slices(slices), Stacks(stacks));
  if (base != 0) {
    glPushMatrix();
    glRotated(180, 1, 0, 0);  // the base disk faces -z
    gluDisk(q.get(), 0, base, Slices(slices), 1);
    glPopMatrix();
  }
  if (top != 0) {
    glPushMatrix();
    glTranslated(0, 0, height);
    gluDisk(q.get(), 0, top, Slices(slices), 1);
    glPopMatrix();
  }
}

}  // namespace

void SolidSphere(double radius, int32_t slices, int32_t stacks) {
  Kept(kSolidSphere, {radius, double(slices), double(stacks)},
       [&] { return geometry::Sphere(float(radius), slices, stacks); });
}
void WireSphere(double radius, int32_t slices, int32_t stacks) {
  KeptCalls(kWireSphere, {radius, double(slices), double(stacks)}, WireVertices(slices, stacks),
            [&] { Sphere(GLU_LINE, radius, slices, stacks); });
}
void SolidCone(double base, double height, int32_t slices, int32_t stacks) {
  Kept(kSolidCone, {base, height, double(slices), double(stacks)},
       [&] { return geometry::Cone(float(base), float(height), slices, stacks); });
}
void WireCone(double base, double height, int32_t slices, int32_t stacks) {
  KeptCalls(kWireCone, {base, height, double(slices), double(stacks)}, WireVertices(slices, stacks),
            [&] { Cylinder(GLU_LINE, base, 0, height, slices, stacks); });
}
void SolidCylinder(double base, double top, double height, int32_t slices, int32_t stacks) {
  Kept(kSolidCylinder, {base, top, height, double(slices), double(stacks)},
       [&] { return geometry::Cylinder(float(base), float(top), float(height), slices, stacks); });
}
void WireCylinder(double base, double top, double height, int32_t slices, int32_t stacks) {
  KeptCalls(kWireCylinder, {base, top, height, double(slices), double(stacks)},
            WireVertices(slices, stacks),
            [&] { Cylinder(GLU_LINE, base, top, height, slices, stacks); });
}
void SolidCube(double edge) {
  Kept(kSolidCube, {edge}, [&] { return geometry::Cube(float(edge)); });
}
void WireCube(double edge) {
  Kept(kWireCube, {edge}, [&] { return geometry::CubeEdges(float(edge)); });
}
void SolidBox(float width, float height, float depth) {
  Kept(kSolidBox, {width, height, depth}, [&] { return geometry::Box(width, height, depth); });
}
void SolidTorus(double inner, double outer, int32_t sides, int32_t rings) {
  Kept(kSolidTorus, {inner, outer, double(sides), double(rings)},
       [&] { return geometry::Torus(float(inner), float(outer), sides, rings); });
}
void WireTorus(double inner, double outer, int32_t sides, int32_t rings) {
  Kept(kWireTorus, {inner, outer, double(sides), double(rings)},
       [&] { return geometry::TorusEdges(float(inner), float(outer), sides, rings); });
}
void SolidIcosahedron(float size) {
  Kept(kSolidIcosahedron, {size}, [&] { return geometry::Icosahedron(size); });
}
void WireIcosahedron(float size) {
  Kept(kWireIcosahedron, {size}, [&] { return geometry::IcosahedronEdges(size); });
}
void SolidTetrahedron(float size) {
  Kept(kSolidTetrahedron, {size}, [&] { return geometry::Tetrahedron(size); });
}
void WireTetrahedron(float size) {
  Kept(kWireTetrahedron, {size}, [&] { return geometry::TetrahedronEdges(size); });
}

}  // namespace orvel::prims
