// The view's shapes kept in GL buffers and display lists, per share group.
#define GL_GLEXT_PROTOTYPES 1
#include "render/KeptShapes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <bit>
#include <cstddef>
#include <cstdio>
#include <map>

namespace orvel::prims {
namespace {

// Bytes of vertices kept per share group at most, and the most one shape may take: far
// more than a scene of every slot at the usual subdivisions takes (about 3 MB), while a
// frame of the costliest shapes does not hold a second copy of them in GL.
constexpr int64_t kKeptBytes = int64_t(64) << 20;
constexpr int64_t kLargestShape = kKeptBytes / 8;
// Shapes kept at most per share group, whatever their size.
constexpr std::size_t kKeptShapes = 1024;

constexpr std::size_t kStride = 6 * sizeof(float);  // position, normal

struct Kept {
  GLuint buffer = 0;  // the vertices, or
  GLuint list = 0;    // the recorded calls
  GLenum mode = 0;
  GLsizei count = 0;
  bool normals = false;
  geometry::Vec3 lastNormal{};
  int64_t bytes = 0;
  uint64_t lastUse = 0;
};

struct Group {
  std::map<ShapeKey, Kept> shapes;
  int64_t bytes = 0;
};

struct Store {
  std::map<int, Group> groups;
  uint64_t uses = 0;
  bool on = true;
};

Store& TheStore() {
  static Store s;
  return s;
}

thread_local int currentGroup = 0;

bool HasBufferObjects() {
  static const bool has = [] {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 5);
  }();
  return has;
}

void Free(Kept& k) {
  if (k.buffer) glDeleteBuffers(1, &k.buffer);
  if (k.list) glDeleteLists(k.list, 1);
  k.buffer = k.list = 0;
}

void Draw(const Kept& k) {
  if (k.list) return glCallList(k.list);
  glBindBuffer(GL_ARRAY_BUFFER, k.buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, GLsizei(kStride), nullptr);
  if (k.normals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, GLsizei(kStride), reinterpret_cast<const void*>(3 * sizeof(float)));
  }
  glDrawArrays(k.mode, 0, k.count);
  if (k.normals) {
    glDisableClientState(GL_NORMAL_ARRAY);
    // Drawn vertex by vertex, the shape would leave its last normal current.
    glNormal3fv(k.lastNormal.data());
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The group shapes are kept in now, or null when they are not kept.
Group* Current() {
  Store& s = TheStore();
  if (!s.on || currentGroup == 0) return nullptr;
  return &s.groups[currentGroup];
}

// Makes room for a shape of `bytes`: the shapes drawn longest ago leave.
void MakeRoom(Group& g, int64_t bytes) {
  while (!g.shapes.empty() && (g.bytes + bytes > kKeptBytes || g.shapes.size() >= kKeptShapes)) {
    auto oldest = g.shapes.begin();
    for (auto it = g.shapes.begin(); it != g.shapes.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    g.bytes -= oldest->second.bytes;
    Free(oldest->second);
    g.shapes.erase(oldest);
  }
}

bool Keep(const ShapeKey& key, Group& g, Kept k) {
  k.lastUse = ++TheStore().uses;
  g.bytes += k.bytes;
  g.shapes[key] = k;
  Draw(k);
  return true;
}

}  // namespace

ShapeKey::ShapeKey(int32_t k, std::initializer_list<double> a) : kind(k) {
  std::size_t i = 0;
  for (double v : a)
    if (i < args.size()) args[i++] = std::bit_cast<uint64_t>(v);
}

KeepShapesIn::KeepShapesIn(int group) : previous_(currentGroup) { currentGroup = group; }
KeepShapesIn::~KeepShapesIn() { currentGroup = previous_; }

bool DrawKept(const ShapeKey& key) {
  Group* g = Current();
  if (!g) return false;
  auto it = g->shapes.find(key);
  if (it == g->shapes.end()) return false;
  it->second.lastUse = ++TheStore().uses;
  Draw(it->second);
  return true;
}

bool KeepAndDraw(const ShapeKey& key, const ShapeVertices& shape) {
  Group* g = Current();
  if (!g || !shape.positions || shape.positions->empty() || !HasBufferObjects()) return false;
  const std::vector<geometry::Vec3>& p = *shape.positions;
  const bool normals = shape.normals && shape.normals->size() == p.size();
  const int64_t bytes = int64_t(p.size() * kStride);
  if (bytes > kLargestShape) return false;
  MakeRoom(*g, bytes);
  std::vector<float> data;
  data.reserve(p.size() * 6);
  for (std::size_t i = 0; i < p.size(); ++i) {
    data.insert(data.end(), p[i].begin(), p[i].end());
    const geometry::Vec3 n = normals ? (*shape.normals)[i] : geometry::Vec3{};
    data.insert(data.end(), n.begin(), n.end());
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  Kept k;
  glGenBuffers(1, &k.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, k.buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    Free(k);
    return false;
  }
  k.mode = shape.mode;
  k.count = GLsizei(p.size());
  k.normals = normals;
  if (normals) k.lastNormal = shape.normals->back();
  k.bytes = bytes;
  return Keep(key, *g, k);
}

bool KeepCallsAndDraw(const ShapeKey& key, int64_t vertices, const std::function<void()>& draw) {
  Group* g = Current();
  if (!g) return false;
  const int64_t bytes = vertices * int64_t(kStride);
  if (bytes > kLargestShape) return false;
  MakeRoom(*g, bytes);
  Kept k;
  k.list = glGenLists(1);
  if (k.list == 0) return false;
  glNewList(k.list, GL_COMPILE);
  draw();
  glEndList();
  k.bytes = bytes;
  return Keep(key, *g, k);
}

void ReleaseShapes(int group) {
  Store& s = TheStore();
  auto it = s.groups.find(group);
  if (it == s.groups.end()) return;
  for (auto& [key, k] : it->second.shapes) Free(k);
  s.groups.erase(it);
}

void KeepShapes(bool on) { TheStore().on = on; }

}  // namespace orvel::prims
