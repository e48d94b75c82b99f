// The system GL behind the GLApi interface.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

#include "render/GLApi.h"

namespace orvel {
namespace {

// Buffer objects arrived with GL 1.5.
bool HasBufferObjects() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

// A model's groups kept in one GL buffer: the positions of every vertex, then a colour for
// every vertex (its group's colour), drawn with one multi-draw call for each run of groups
// of the same mode. Every vertex so gets the colour the group's Color3f gives it, and the
// primitives and their order are those of the groups.
class PreparedModel {
 public:
  // Whether this holds the given groups in a buffer of the current context.
  bool Holds(const ModelGroups& groups, uint64_t generation) const {
    return buffer_ && generation_ == generation && data_ == groups.Vertices.data() &&
           floats_ == groups.Vertices.size() && groupCount_ == groups.Groups.size() &&
           Alive();
  }

  // Makes the buffer for `groups` in the current context; false if GL cannot hold it.
  bool Prepare(const ModelGroups& groups, uint64_t generation) {
    Release();
    if (!HasBufferObjects()) return false;
    const std::size_t vertices = groups.Vertices.size() / 3;
    const std::size_t floats = 3 * vertices;
    if (2 * floats * sizeof(float) > std::size_t(INT32_MAX)) return false;

    std::vector<float> colours(floats);
    runs_.clear();
    firsts_.clear();
    counts_.clear();
    for (const ModelGroup& g : groups.Groups) {
      if (g.VertexCount <= 0) continue;  // an empty fan draws nothing
      for (int32_t k = 0; k < g.VertexCount; ++k) {
        float* c = &colours[3 * (std::size_t(g.FirstVertex) + k)];
        c[0] = g.Red, c[1] = g.Green, c[2] = g.Blue;
      }
      if (runs_.empty() || runs_.back().mode != g.Mode)
        runs_.push_back({g.Mode, firsts_.size(), 0});
      ++runs_.back().count;
      firsts_.push_back(g.FirstVertex);
      counts_.push_back(g.VertexCount);
    }

    while (glGetError() != GL_NO_ERROR) {
    }
    const GLsizeiptr half = GLsizeiptr(floats * sizeof(float));
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_STATIC_DRAW);
    if (half > 0) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, half, groups.Vertices.data());
      glBufferSubData(GL_ARRAY_BUFFER, half, half, colours.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(1, &buffer_);
      buffer_ = 0;
      return false;
    }
    bytes_ = GLint(2 * half);
    colourOffset_ = std::size_t(half);
    context_ = eglGetCurrentContext();
    generation_ = generation;
    data_ = groups.Vertices.data();
    floats_ = groups.Vertices.size();
    groupCount_ = groups.Groups.size();
    return true;
  }

  void Draw() const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(colourOffset_));
    for (const Run& r : runs_) {
      if (r.count == 1)
        glDrawArrays(r.mode, firsts_[r.from], counts_[r.from]);
      else
        glMultiDrawArrays(r.mode, firsts_.data() + r.from, counts_.data() + r.from,
                          GLsizei(r.count));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

 private:
  struct Run {
    unsigned mode;
    std::size_t from, count;  // into firsts_ and counts_
  };

  // The buffer is ours only in the context (or share group) that made it: a name that
  // another context does not know, or knows with another size, is not this model's.
  bool Alive() const {
    if (!buffer_ || eglGetCurrentContext() != context_ || !glIsBuffer(buffer_)) return false;
    GLint bound = 0, size = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(bound));
    return size == bytes_;
  }

  // Frees the buffer if it is still in the current context; one from a context that is
  // gone went with it.
  void Release() {
    if (Alive()) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
  }

  GLuint buffer_ = 0;
  GLint bytes_ = 0;
  std::size_t colourOffset_ = 0;
  EGLContext context_ = EGL_NO_CONTEXT;
  uint64_t generation_ = 0;
  const float* data_ = nullptr;
  std::size_t floats_ = 0, groupCount_ = 0;
  std::vector<Run> runs_;
  std::vector<GLint> firsts_;
  std::vector<GLsizei> counts_;
};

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
    // The edges of the back faces, drawn thick: the object's own front faces hide them
    // except where they stand out beyond its silhouette. Lines (wireframes) drawn again at
    // their own depth pass, and show thick.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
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
    if (groups.Groups.empty()) return;
    if (!model_.Holds(groups, generation) && !model_.Prepare(groups, generation)) {
      GLApi::DrawModelGroups(groups, generation);
      return;
    }
    model_.Draw();
    // The colour arrays leave the current colour open; the per-group form leaves the
    // last group's colour, and so does this.
    const ModelGroup& last = groups.Groups.back();
    glColor3f(last.Red, last.Green, last.Blue);
  }

 private:
  PreparedModel model_;
};

}  // namespace

GLApi& RealGL() {
  static SystemGL gl;
  return gl;
}

}  // namespace orvel
