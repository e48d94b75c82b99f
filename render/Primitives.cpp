// Fixed-function drawing of the view's primitives.
#include "render/Primitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace orvel::prims {
namespace {

void DrawNow(const geometry::Mesh& m) {
  glBegin(GL_TRIANGLES);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    glNormal3fv(m.normals[i].data());
    glVertex3fv(m.positions[i].data());
  }
  glEnd();
}

void DrawNow(const geometry::Edges& e) {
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
    // gluNewQuadric gives null when memory runs out; get() then returns null and the callers draw
    // nothing.
    if (q_) {
      gluQuadricDrawStyle(q_, style);
      gluQuadricNormals(q_, GLU_SMOOTH);
    }
  }
  ~Quadric() {
    if (q_) gluDeleteQuadric(q_);
  }
  // A copy would delete the same GLU object a second time.
  Quadric(const Quadric&) = delete;
  Quadric& operator=(const Quadric&) = delete;
  GLUquadric* get() const { return q_; }

 private:
  GLUquadric* q_;
};

}  // namespace

// The wire sphere, or the wire tube with a disk at each end whose radius is not zero.
void DrawQuadric(const draw::Quadric& f) {
  Quadric q(GLU_LINE);
  if (!q.get()) return;
  if (f.sphere) {
    gluSphere(q.get(), f.base, Slices(f.slices), Slices(f.stacks));
    return;
  }
  gluCylinder(q.get(), f.base, f.top, f.height, Slices(f.slices), Stacks(f.stacks));
  if (f.base != 0) {
    glPushMatrix();
    glRotated(180, 1, 0, 0);  // the base disk faces -z
    gluDisk(q.get(), 0, f.base, Slices(f.slices), 1);
    glPopMatrix();
  }
  if (f.top != 0) {
    glPushMatrix();
    glTranslated(0, 0, f.height);
    gluDisk(q.get(), 0, f.top, Slices(f.slices), 1);
    glPopMatrix();
  }
}

void DrawForm(const ShapeKey& key, const geometry::Mesh& form) {
  if (!KeepAndDraw(key, VerticesOf(form))) DrawNow(form);
}

void DrawForm(const ShapeKey& key, const geometry::Edges& form) {
  if (!KeepAndDraw(key, VerticesOf(form))) DrawNow(form);
}

// GLU's calls for the quadric, kept as a display list.
void DrawForm(const ShapeKey& key, const draw::Quadric& form) {
  if (!KeepCallsAndDraw(key, WireVertices(form.slices, form.stacks), [&] { DrawQuadric(form); }))
    DrawQuadric(form);
}

}  // namespace orvel::prims
