// The view's shapes kept in GL from one frame to the next: the vertices and normals of a
// shape drawn with the same arguments are made once into a buffer of the share group and
// drawn from it until a frame asks for other arguments; shapes whose vertices come from
// GLU as it draws are kept as display lists. Either way the picture and the GL state left
// behind are those of the same shape drawn vertex by vertex.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "mesh/Geometry.h"

namespace orvel::prims {

// A shape as its drawing names it: what kind of primitive and the arguments it is drawn
// with (after any subdivision limit).
struct ShapeKey {
  ShapeKey(int32_t kind, std::initializer_list<double> args);
  int32_t kind = 0;
  std::array<uint64_t, 5> args{};  // the arguments' bits: every NaN and zero is its own
  auto operator<=>(const ShapeKey&) const = default;
};

// Vertices of one GL primitive `mode` (GL_TRIANGLES, GL_LINES), with a normal each or
// none (then the current normal lights them).
struct ShapeVertices {
  unsigned mode = 0;
  const std::vector<geometry::Vec3>* positions = nullptr;
  const std::vector<geometry::Vec3>* normals = nullptr;
};

// While one of these lives, shapes drawn on this thread are kept in share group `group`
// (0: none, every shape drawn vertex by vertex); the previous group comes back after.
class KeepShapesIn {
 public:
  explicit KeepShapesIn(int group);
  ~KeepShapesIn();
  KeepShapesIn(const KeepShapesIn&) = delete;
  KeepShapesIn& operator=(const KeepShapesIn&) = delete;

 private:
  int previous_;
};

// Draws the kept shape `key` names; false when none is kept (keeping off, no group, or
// not drawn lately).
bool DrawKept(const ShapeKey& key);
// Keeps `shape` as the shape of `key` and draws it from its new buffer; false when it is
// not kept (keeping off, no group, too large, or no buffer): then nothing is drawn.
bool KeepAndDraw(const ShapeKey& key, const ShapeVertices& shape);
// Records `draw` (GL calls that may go into a display list, about `vertices` vertices)
// as the shape of `key` and draws it; false when it is not kept: then nothing is drawn.
bool KeepCallsAndDraw(const ShapeKey& key, int64_t vertices, const std::function<void()>& draw);

// Frees the kept shapes of one share group; call with a context of that group current,
// before its last context is destroyed.
void ReleaseShapes(int group);

// Whether shapes are kept (the default); off draws every shape vertex by vertex each time,
// the same picture (for measuring the difference).
void KeepShapes(bool on);

}  // namespace orvel::prims
