// The loaded model's GL buffers: a point list's groups and a mesh, made once per load.
#define GL_GLEXT_PROTOTYPES 1
#include "render/ModelBuffers.h"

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

namespace orvel {
namespace {

// Buffer objects arrived with GL 1.5.
bool HasBufferObjects() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

// Whether each of the first `count` buffers still exists in the current context at the
// size it was given (a context that was lost and made again keeps no buffers). A size past
// GLint's range is asked for in 64 bits, which needs GL 3.2; smaller ones need only GL 1.5.
bool BuffersHold(const GLuint* buffers, const GLint64* sizes, int count) {
  const GLenum targets[2] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER};
  const GLenum bindings[2] = {GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING};
  for (int k = 0; k < count; ++k) {
    if (!buffers[k] || !glIsBuffer(buffers[k])) return false;
    GLint bound = 0;
    GLint64 size = -1;
    glGetIntegerv(bindings[k], &bound);
    glBindBuffer(targets[k], buffers[k]);
    if (sizes[k] > INT32_MAX) {
      glGetBufferParameteri64v(targets[k], GL_BUFFER_SIZE, &size);
    } else {
      GLint small = -1;
      glGetBufferParameteriv(targets[k], GL_BUFFER_SIZE, &small);
      size = small;
    }
    glBindBuffer(targets[k], GLuint(bound));
    if (size != sizes[k]) return false;
  }
  return true;
}

// A model drawn as separate triangles from indices: the strips and fans become triangles
// with the corners GL gives them, in the groups' order, so the picture is the groups' own.
// The positions are read straight from the rows (a vertex array of stride 16 over x, y,
// z); a GL buffer holds a colour for every row (its group's colour) and another the
// triangles' indices, counted from the first row of each run of groups that
// ModelBatchRows rows hold (one draw a run): 16 bits each in a run of at most 65,536
// rows, 32 bits in a wider one. Both buffers are made once per load and written in
// place, with no copy kept on our side.
class PreparedModel {
 public:
  // Whether this holds the given groups in buffers of the current context.
  bool Holds(const ModelGroups& groups, uint64_t generation) const {
    return prepared_ && generation_ == generation && rows_ == groups.Rows &&
           groupCount_ == groups.Groups.size() && lastRow_ == groups.LastRow && Alive();
  }

  // Makes the buffers for `groups` in the current context; false if GL cannot hold them.
  bool Prepare(const ModelGroups& groups, uint64_t generation) {
    Release();
    if (!HasBufferObjects()) return false;
    batches_ = BatchTriangles(groups, ModelBatchRows(groups.LastRow + 1));
    // Where each batch's indices start in the buffer; 32-bit ones at a multiple of 4.
    offsets_.clear();
    std::size_t bytes = 0;
    for (const TriangleBatch& b : batches_) {
      if (Wide(b)) bytes = (bytes + 3) & ~std::size_t(3);
      offsets_.push_back(bytes);
      const std::size_t size = Wide(b) ? sizeof(GLuint) : sizeof(GLushort);
      if (b.IndexCount > std::size_t(INT32_MAX) / size) return false;
      bytes += b.IndexCount * size;
    }
    const std::size_t rows = std::size_t(groups.LastRow + 1);
    if (bytes > std::size_t(INT32_MAX) || rows > std::size_t(INT32_MAX) / (3 * sizeof(float)))
      return false;

    while (glGetError() != GL_NO_ERROR) {
    }
    bool ok = true;
    if (bytes > 0) {
      glGenBuffers(2, buffers_);
      glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rows * 3 * sizeof(float)), nullptr, GL_STATIC_DRAW);
      if (auto* c = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY))) {
        std::fill(c, c + 3 * rows, 0.0f);  // rows that end groups, never drawn
        for (const ModelGroup& g : groups.Groups)
          for (int32_t k = 0; k < g.VertexCount; ++k) {
            float* p = c + 3 * (std::size_t(g.FirstRow) + std::size_t(k));
            p[0] = g.Red, p[1] = g.Green, p[2] = g.Blue;
          }
        ok = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
      } else {
        ok = false;
      }
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
      if (void* mapped = glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY)) {
        char* at = static_cast<char*>(mapped);
        for (std::size_t k = 0; k < batches_.size(); ++k) {
          if (Wide(batches_[k]))
            BatchIndices(groups, batches_[k], reinterpret_cast<GLuint*>(at + offsets_[k]));
          else
            BatchIndices(groups, batches_[k], reinterpret_cast<GLushort*>(at + offsets_[k]));
        }
        ok = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE && ok;
      } else {
        ok = false;
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (!ok || glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(2, buffers_);
      buffers_[0] = buffers_[1] = 0;
      batches_.clear();
      return false;
    }
    sizes_[0] = GLint64(rows * 3 * sizeof(float));
    sizes_[1] = GLint64(bytes);
    indexBytes_ = bytes;
    context_ = eglGetCurrentContext();
    generation_ = generation;
    rows_ = groups.Rows;
    groupCount_ = groups.Groups.size();
    lastRow_ = groups.LastRow;
    prepared_ = true;
    return true;
  }

  void Draw() const {
    if (indexBytes_ == 0) return;  // strips and fans of fewer than three points
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    for (std::size_t k = 0; k < batches_.size(); ++k) {
      const TriangleBatch& b = batches_[k];
      const std::size_t base = std::size_t(b.BaseRow);
      glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
      glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(base * 3 * sizeof(float)));
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glVertexPointer(3, GL_FLOAT, sizeof(ModelRow), &rows_[base].Values[1]);
      glDrawRangeElements(GL_TRIANGLES, 0, GLuint(b.LastRow - b.BaseRow), GLsizei(b.IndexCount),
                          Wide(b) ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                          reinterpret_cast<const void*>(offsets_[k]));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

 private:
  // The buffers are ours only in the context (or share group) that made them: a name that
  // another context does not know, or knows with another size, is not this model's.
  bool Alive() const {
    if (eglGetCurrentContext() != context_) return false;
    return indexBytes_ == 0 || BuffersHold(buffers_, sizes_, 2);
  }

  // Frees the buffers if they are still in the current context; ones from a context that
  // is gone went with it.
  void Release() {
    if (prepared_ && indexBytes_ > 0 && Alive()) glDeleteBuffers(2, buffers_);
    buffers_[0] = buffers_[1] = 0;
    sizes_[0] = sizes_[1] = 0;
    indexBytes_ = 0;
    batches_.clear();
    offsets_.clear();
    prepared_ = false;
  }

  // Rows a batch of 16-bit indices reaches; a wider batch takes 32 bits.
  static constexpr int64_t kShortSpan = 65536;
  static bool Wide(const TriangleBatch& b) { return b.LastRow - b.BaseRow >= kShortSpan; }

  bool prepared_ = false;
  std::vector<TriangleBatch> batches_;
  std::vector<std::size_t> offsets_;  // of each batch's indices, in bytes
  GLuint buffers_[2] = {0, 0};        // colours, indices
  GLint64 sizes_[2] = {0, 0};
  std::size_t indexBytes_ = 0;
  EGLContext context_ = EGL_NO_CONTEXT;
  uint64_t generation_ = 0;
  const ModelRow* rows_ = nullptr;
  std::size_t groupCount_ = 0;
  int32_t lastRow_ = -1;
};

int64_t& BatchRowsChosen() {
  static int64_t rows = 0;
  return rows;
}

// A software GL (Mesa's llvmpipe and softpipe) keeps a buffer's bytes in this process and
// reads vertex arrays of ours in place, as fast as its own buffers.
bool SoftwareGL() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!r) return false;
  const std::string_view name(r);
  return name.starts_with("llvmpipe") || name.starts_with("softpipe") ||
         name.find("Software Rasterizer") != std::string_view::npos;
}

// A mesh model drawn from what GL is given once per load. On a software GL the model's
// own arrays are drawn in place, one draw an object, so the model is held once, not also
// in a buffer of the same size. Elsewhere (and for a model of many objects, which one draw
// serves better) GL buffers hold the vertices interleaved (position, normal, and a colour
// as bytes unless the whole model has one colour) and, unless every object lists its
// vertices in order as separate triangles (as STL gives them), the triangles' 32-bit
// indices, every object after the other, so the whole model is one draw.
class PreparedMesh {
 public:
  bool Holds(const exchange::MeshScene& mesh, uint64_t generation) const {
    return prepared_ && generation_ == generation && mesh_ == &mesh && Alive();
  }

  bool Prepare(const exchange::MeshScene& mesh, uint64_t generation) {
    Release();
    if (!HasBufferObjects()) return false;
    std::size_t vertices = 0, indices = 0;
    bool inOrder = true, oneColour = true, first = true;
    exchange::Rgb8 colour;
    for (const exchange::MeshObject& o : mesh.objects) {
      if (o.positions.size() > std::size_t(UINT32_MAX) - vertices) return false;
      vertices += o.positions.size();
      const std::size_t n = o.indices.size() - o.indices.size() % 3;
      indices += n;
      inOrder = inOrder && n == o.positions.size();
      for (std::size_t i = 0; inOrder && i < n; ++i) inOrder = o.indices[i] == i;
      const bool perVertex = o.colours.size() == o.positions.size();
      const exchange::Rgb8 own = o.hasColour ? o.colour : exchange::Rgb8{};
      for (std::size_t i = 0; oneColour && i < o.positions.size(); ++i) {
        const exchange::Rgb8 c = perVertex ? o.colours[i] : own;
        if (first) colour = c, first = false;
        oneColour = c == colour;
      }
    }
    if (SoftwareGL() && mesh.objects.size() <= kMostDrawsInPlace && InPlace(mesh)) {
      inOrderOf_.clear();
      for (const exchange::MeshObject& o : mesh.objects) {
        const std::size_t n = o.indices.size() - o.indices.size() % 3;
        bool in = n == o.positions.size();
        for (std::size_t i = 0; in && i < n; ++i) in = o.indices[i] == i;
        inOrderOf_.push_back(in);
      }
      inPlace_ = true;
      vertices_ = vertices;
      indices_ = indices;
      oneColour_ = oneColour;
      colour_ = colour;
      context_ = eglGetCurrentContext();
      generation_ = generation;
      mesh_ = &mesh;
      prepared_ = true;
      return true;
    }
    const std::size_t stride = oneColour ? kPlainStride : kColouredStride;
    if (vertices > std::size_t(PTRDIFF_MAX) / stride || indices > std::size_t(INT32_MAX))
      return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    bool ok = true;
    if (indices > 0) {
      glGenBuffers(inOrder ? 1 : 2, buffers_);
      glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices * stride), nullptr, GL_STATIC_DRAW);
      if (auto* at = static_cast<char*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY))) {
        for (const exchange::MeshObject& o : mesh.objects) {
          const exchange::Rgb8 own = o.hasColour ? o.colour : exchange::Rgb8{};
          const bool perVertex = o.colours.size() == o.positions.size();
          const bool normals = o.normals.size() == o.positions.size();
          for (std::size_t i = 0; i < o.positions.size(); ++i, at += stride) {
            float xyz[6];
            for (int k = 0; k < 3; ++k) {
              xyz[k] = o.positions[i][k];
              xyz[3 + k] = normals ? o.normals[i][k] : 0.0f;
            }
            std::memcpy(at, xyz, sizeof xyz);
            if (!oneColour) {
              const exchange::Rgb8 c = perVertex ? o.colours[i] : own;
              const GLubyte rgba[4] = {c.r, c.g, c.b, 255};
              std::memcpy(at + sizeof xyz, rgba, sizeof rgba);
            }
          }
        }
        ok = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
      } else {
        ok = false;
      }
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      if (!inOrder) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices * sizeof(GLuint)), nullptr,
                     GL_STATIC_DRAW);
        if (auto* at = static_cast<GLuint*>(glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY))) {
          GLuint base = 0;
          for (const exchange::MeshObject& o : mesh.objects) {
            const std::size_t n = o.indices.size() - o.indices.size() % 3;
            // An index past the object's vertices (never made by the readers) draws its
            // object's first vertex instead of reading another object's.
            for (std::size_t i = 0; i < n; ++i)
              *at++ = base + (o.indices[i] < o.positions.size() ? o.indices[i] : 0);
            base += GLuint(o.positions.size());
          }
          ok = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE && ok;
        } else {
          ok = false;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
      }
    }
    if (!ok || glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(2, buffers_);
      buffers_[0] = buffers_[1] = 0;
      return false;
    }
    sizes_[0] = GLint64(vertices * stride);
    sizes_[1] = inOrder ? 0 : GLint64(indices * sizeof(GLuint));
    vertices_ = vertices;
    indices_ = indices;
    stride_ = stride;
    inOrder_ = inOrder;
    oneColour_ = oneColour;
    colour_ = colour;
    context_ = eglGetCurrentContext();
    generation_ = generation;
    mesh_ = &mesh;
    prepared_ = true;
    return true;
  }

  void Draw() const {
    if (indices_ == 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (inPlace_) {
      DrawInPlace();
    } else {
      glEnableClientState(GL_NORMAL_ARRAY);
      DrawBuffers();
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
    // The colour array leaves the current colour open; the objects after the model set
    // their own, and the model leaves white.
    glColor3f(1, 1, 1);
  }

 private:
  static constexpr std::size_t kPlainStride = 6 * sizeof(float);    // position, normal
  static constexpr std::size_t kColouredStride = kPlainStride + 4;  // and RGBA bytes
  // Objects drawn one by one from their own arrays at most; more go into one buffer.
  static constexpr std::size_t kMostDrawsInPlace = 64;

  // Whether every object can be drawn from its own arrays: its indices, if any, name its
  // own vertices, and GL can count them.
  static bool InPlace(const exchange::MeshScene& mesh) {
    for (const exchange::MeshObject& o : mesh.objects) {
      if (o.positions.size() > std::size_t(INT32_MAX) || o.indices.size() > std::size_t(INT32_MAX))
        return false;
      const std::size_t n = o.indices.size() - o.indices.size() % 3;
      for (std::size_t i = 0; i < n; ++i)
        if (o.indices[i] >= o.positions.size()) return false;
    }
    return true;
  }

  // Each object from its arrays: in order without indices (as STL gives them), else by
  // its indices; its colour per vertex, or its own, or the one of the whole model.
  void DrawInPlace() const {
    static_assert(sizeof(exchange::Vec3) == 3 * sizeof(float) && sizeof(exchange::Rgb8) == 3);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (oneColour_) glColor3ub(colour_.r, colour_.g, colour_.b);
    for (std::size_t k = 0; k < mesh_->objects.size(); ++k) {
      const exchange::MeshObject& o = mesh_->objects[k];
      const std::size_t n = o.indices.size() - o.indices.size() % 3;
      if (n == 0) continue;
      glVertexPointer(3, GL_FLOAT, 0, o.positions.data());
      if (o.normals.size() == o.positions.size()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, o.normals.data());
      } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0, 0, 0);
      }
      if (!oneColour_ && o.colours.size() == o.positions.size()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, o.colours.data());
      } else if (!oneColour_) {
        glDisableClientState(GL_COLOR_ARRAY);
        const exchange::Rgb8 own = o.hasColour ? o.colour : exchange::Rgb8{};
        glColor3ub(own.r, own.g, own.b);
      }
      if (inOrderOf_[k])
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(n));
      else
        glDrawRangeElements(GL_TRIANGLES, 0, GLuint(o.positions.size() - 1), GLsizei(n),
                            GL_UNSIGNED_INT, o.indices.data());
    }
  }

  void DrawBuffers() const {
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glVertexPointer(3, GL_FLOAT, GLsizei(stride_), nullptr);
    glNormalPointer(GL_FLOAT, GLsizei(stride_), reinterpret_cast<const void*>(3 * sizeof(float)));
    if (oneColour_) {
      glColor3ub(colour_.r, colour_.g, colour_.b);
    } else {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_UNSIGNED_BYTE, GLsizei(stride_),
                     reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    if (inOrder_) {
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_));
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
      glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertices_ - 1), GLsizei(indices_),
                          GL_UNSIGNED_INT, nullptr);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  bool Alive() const {
    if (eglGetCurrentContext() != context_) return false;
    return indices_ == 0 || inPlace_ || BuffersHold(buffers_, sizes_, inOrder_ ? 1 : 2);
  }

  void Release() {
    if (prepared_ && !inPlace_ && indices_ > 0 && Alive())
      glDeleteBuffers(inOrder_ ? 1 : 2, buffers_);
    buffers_[0] = buffers_[1] = 0;
    sizes_[0] = sizes_[1] = 0;
    vertices_ = indices_ = 0;
    prepared_ = inPlace_ = false;
  }

  bool prepared_ = false;
  GLuint buffers_[2] = {0, 0};  // vertices, indices
  GLint64 sizes_[2] = {0, 0};
  std::size_t vertices_ = 0, indices_ = 0, stride_ = kPlainStride;
  bool inOrder_ = false, oneColour_ = false, inPlace_ = false;
  std::vector<bool> inOrderOf_;  // drawn in place: whether each object needs no indices
  exchange::Rgb8 colour_;
  EGLContext context_ = EGL_NO_CONTEXT;
  uint64_t generation_ = 0;
  const exchange::MeshScene* mesh_ = nullptr;
};

}  // namespace

struct ModelBuffers::Prepared {
  PreparedModel model;
  PreparedMesh mesh;
};

ModelBuffers::ModelBuffers() : prepared_(std::make_unique<Prepared>()) {}
ModelBuffers::~ModelBuffers() = default;

bool ModelBuffers::DrawGroups(const ModelGroups& groups, uint64_t generation) {
  PreparedModel& m = prepared_->model;
  if (!m.Holds(groups, generation) && !m.Prepare(groups, generation)) return false;
  m.Draw();
  return true;
}

bool ModelBuffers::DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) {
  PreparedMesh& m = prepared_->mesh;
  if (!m.Holds(mesh, generation) && !m.Prepare(mesh, generation)) return false;
  m.Draw();
  return true;
}

int64_t ModelBatchRows(int64_t rows) {
  if (BatchRowsChosen() > 0) return BatchRowsChosen();
  // Measured from 0.1M to 10M points, a drawn frame costs the same whatever the runs (the
  // rasteriser's work on the triangles), while a culled one is 4-6 % cheaper in one run
  // than in runs of 65,536 rows: the whole model is one run, up to the largest measured.
  constexpr int64_t kLargestRun = int64_t(1) << 24;
  return std::clamp<int64_t>(rows, 1, kLargestRun);
}

void SetModelBatchRows(int64_t rows) { BatchRowsChosen() = rows; }

}  // namespace orvel
