// Fixed-function drawing of the view's primitives.
#include "render/Primitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "mesh/Geometry.h"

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
  Draw(geometry::Sphere(float(radius), slices, stacks));
}
void WireSphere(double radius, int32_t slices, int32_t stacks) {
  Sphere(GLU_LINE, radius, slices, stacks);
}
void SolidCone(double base, double height, int32_t slices, int32_t stacks) {
  Draw(geometry::Cone(float(base), float(height), slices, stacks));
}
void WireCone(double base, double height, int32_t slices, int32_t stacks) {
  Cylinder(GLU_LINE, base, 0, height, slices, stacks);
}
void SolidCylinder(double base, double top, double height, int32_t slices, int32_t stacks) {
  Draw(geometry::Cylinder(float(base), float(top), float(height), slices, stacks));
}
void WireCylinder(double base, double top, double height, int32_t slices, int32_t stacks) {
  Cylinder(GLU_LINE, base, top, height, slices, stacks);
}
void SolidCube(double edge) { Draw(geometry::Cube(float(edge))); }
void WireCube(double edge) { Draw(geometry::CubeEdges(float(edge))); }
void SolidBox(float width, float height, float depth) { Draw(geometry::Box(width, height, depth)); }
void SolidTorus(double inner, double outer, int32_t sides, int32_t rings) {
  Draw(geometry::Torus(float(inner), float(outer), sides, rings));
}
void WireTorus(double inner, double outer, int32_t sides, int32_t rings) {
  Draw(geometry::TorusEdges(float(inner), float(outer), sides, rings));
}
void SolidIcosahedron(float size) { Draw(geometry::Icosahedron(size)); }
void WireIcosahedron(float size) { Draw(geometry::IcosahedronEdges(size)); }
void SolidTetrahedron(float size) { Draw(geometry::Tetrahedron(size)); }
void WireTetrahedron(float size) { Draw(geometry::TetrahedronEdges(size)); }

}  // namespace orvel::prims
