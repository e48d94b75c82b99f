// The view's primitives drawn with fixed-function GL about the origin of the current matrix
// in the current colour, each in the form its canvas call gives: triangles or edges from
// mesh/Geometry (the same solids the model export writes), or a GLU quadric. Each shape is
// kept in GL from one frame to the next (KeptShapes) while it is drawn with the same
// arguments.
#pragma once

#include <cstdint>
#include <tuple>

#include "mesh/Geometry.h"
#include "render/Canvas.h"
#include "render/KeptShapes.h"

namespace orvel::prims {

// Draws `form` as the shape `key` names, keeping it when it can.
void DrawForm(const ShapeKey& key, const geometry::Mesh& form);
void DrawForm(const ShapeKey& key, const geometry::Edges& form);
void DrawForm(const ShapeKey& key, const draw::Quadric& form);

// Draws the GLU quadric at once, keeping nothing.
void DrawQuadric(const draw::Quadric& form);

// Draws the primitive `shape`, whose kind among the primitives is `kind`: from its kept
// form, or its form made and kept now.
template <class Shape>
void Draw(int32_t kind, const Shape& shape) {
  const ShapeKey key = std::apply(
      [kind](const auto&... a) { return ShapeKey(kind, {double(a)...}); }, shape.Fields());
  if (DrawKept(key)) return;
  DrawForm(key, shape.Form());
}

}  // namespace orvel::prims
