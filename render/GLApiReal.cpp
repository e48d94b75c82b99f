// The system GL behind the GLApi interface.
#include <GL/gl.h>

#include "render/GLApi.h"

namespace orvel {
namespace {

class SystemGL final : public GLApi {
 public:
  void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
  void Enable(unsigned cap) override { glEnable(cap); }
  void ShadeModel(unsigned mode) override { glShadeModel(mode); }
  void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& p) override {
    glMaterialfv(face, pname, p.data());
  }
  void Materialf(unsigned face, unsigned pname, float param) override {
    glMaterialf(face, pname, param);
  }
  void PushMatrix() override { glPushMatrix(); }
  void PopMatrix() override { glPopMatrix(); }
  void Color3d(double r, double g, double b) override { glColor3d(r, g, b); }
  void Color3f(float r, float g, float b) override { glColor3f(r, g, b); }
  void Rotatef(float angle, float x, float y, float z) override { glRotatef(angle, x, y, z); }
  void Scalef(float x, float y, float z) override { glScalef(x, y, z); }
  void Translated(double x, double y, double z) override { glTranslated(x, y, z); }
  void DrawVertices(unsigned mode, const float* xyz, int32_t count) override {
    if (!xyz || count <= 0) return;
    glBegin(mode);
    for (int32_t i = 0; i < count; ++i) glVertex3fv(xyz + 3 * i);
    glEnd();
  }
};

}  // namespace

GLApi& RealGL() {
  static SystemGL gl;
  return gl;
}

}  // namespace orvel
