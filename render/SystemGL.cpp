// The system GL behind the GLApi interface: each call forwarded, the model drawn from its
// buffers (render/ModelBuffers).
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "render/GLApi.h"
#include "render/ModelBuffers.h"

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
  void ColorMask(bool on) override { glColorMask(on, on, on, on); }
  void BeginOutline(float r, float g, float b) override {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_POLYGON_BIT |
                 GL_DEPTH_BUFFER_BIT);
    for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_BLEND, GL_LINE_SMOOTH})
      glDisable(cap);
    glEnable(GL_DEPTH_TEST);
    // The edges of the back faces, drawn thick and pushed back: the object's own surface
    // hides them, even where an edge lies in it (an edge shared with a face in front),
    // except where they stand out beyond its silhouette.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(1.0f, 16.0f);
    glPolygonMode(GL_BACK, GL_LINE);
    glLineWidth(4);
    glColor3f(r, g, b);
  }
  void EndOutline() override { glPopAttrib(); }
  // Small primitives, the way they come here, go faster as immediate vertices than as
  // arrays: an array draw costs more to set up than a few glVertex calls.
  void DrawVertices(unsigned mode, const float* xyz, int32_t count) override {
    if (!xyz || count <= 0) return;
    glBegin(mode);
    for (int32_t i = 0; i < count; ++i) glVertex3fv(xyz + 3 * i);
    glEnd();
  }

  void DrawModelGroups(const ModelGroups& groups, uint64_t generation) override {
    if (groups.Groups.empty()) {
      if (const auto& c = groups.TrailingColour) glColor3f((*c)[0], (*c)[1], (*c)[2]);
      return;
    }
    if (!buffers_.DrawGroups(groups, generation)) {
      GLApi::DrawModelGroups(groups, generation);
      return;
    }
    // The colour arrays leave the current colour open; the per-group form leaves the
    // last group's colour (or the trailing one), and so does this.
    const ModelGroup& last = groups.Groups.back();
    const std::array<float, 3> c =
        groups.TrailingColour.value_or(std::array<float, 3>{last.Red, last.Green, last.Blue});
    glColor3f(c[0], c[1], c[2]);
  }

  void DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) override {
    if (!buffers_.DrawMesh(mesh, generation)) DrawMeshImmediate(mesh);
  }

 private:
  // Without buffer objects: the same triangles, vertex by vertex.
  static void DrawMeshImmediate(const exchange::MeshScene& mesh) {
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBegin(GL_TRIANGLES);
    for (const exchange::MeshObject& o : mesh.objects) {
      const exchange::Rgb8 own = o.hasColour ? o.colour : exchange::Rgb8{};
      const bool perVertex = o.colours.size() == o.positions.size();
      const bool normals = o.normals.size() == o.positions.size();
      const std::size_t n = o.indices.size() - o.indices.size() % 3;
      for (std::size_t k = 0; k < n; ++k) {
        const uint32_t i = o.indices[k] < o.positions.size() ? o.indices[k] : 0;
        const exchange::Rgb8 c = perVertex ? o.colours[i] : own;
        glColor3ub(c.r, c.g, c.b);
        if (normals) glNormal3fv(o.normals[i].data());
        glVertex3fv(o.positions[i].data());
      }
    }
    glEnd();
    glPopAttrib();
    glColor3f(1, 1, 1);
  }

  ModelBuffers buffers_;
};

}  // namespace

GLApi& DirectGL() {
  static SystemGL gl;
  return gl;
}

}  // namespace orvel
