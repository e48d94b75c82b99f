// The nine shape tables drawn into a canvas in their fixed order, for the editor's and the
// screensaver's renderers: each in-use slot from 0 up to 10, stopping at the first free one, inside
// a push and pop of the matrix, with colour, the object's own turn, scale, place and the table's
// primitive. A small style carries what the two renderers do differently.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "render/Canvas.h"
#include "render/PickIds.h"
#include "scene/Numbers.h"
#include "scene/PackedRgb.h"
#include "scene/Scene.h"

namespace orvel {

struct TableStyle {
  int32_t font = 0;  // outline font of the text table
  // Subdivisions of spheres, cones and cylinders: the variables given here (the cylinder
  // takes them by reference), or, when none are given, a fresh `subdivisions` each call.
  int32_t* slices = nullptr;
  int32_t* stacks = nullptr;
  int32_t subdivisions = 0;
  bool sizedPolyhedra = false;  // icosahedra and tetrahedra drawn with their Size

  // How the objects are coloured: each in its own colour; each in its pick colour
  // (PickColourOf its kind and slot), for picking; or not at all, the colour given before
  // staying (text takes `textColour`), for an outline.
  enum class Colouring { Own, Pick, None } colouring = Colouring::Own;
  int32_t textColour = 0;
  // When not 0, only the object of this kind in slot `onlySlot` is drawn.
  int32_t onlyKind = 0;
  int32_t onlySlot = 0;
};

// A torus's Sides for drawing: rounded half to even, kept within a Long.
inline int32_t SidesToDraw(float sides) {
  const double r = RoundHalfEven(static_cast<double>(sides));
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// A turn of `angle` degrees about the axis (x, y, z) through `centre`, as a spun scene's
// prelude: a plain glRotate when the centre is the origin.
inline void TurnAbout(Canvas& canvas, float angle, float x, float y, float z,
                      const std::array<double, 3>& centre) {
  const bool about = centre[0] != 0 || centre[1] != 0 || centre[2] != 0;
  if (about) canvas.Translated(centre[0], centre[1], centre[2]);
  canvas.Rotatef(angle, x, y, z);
  if (about) canvas.Translated(-centre[0], -centre[1], -centre[2]);
}

namespace tables_detail {

// The packed colour a text object is drawn with.
inline int32_t TextColour(const TableStyle& style, const TextSlots& t, int i) {
  switch (style.colouring) {
    case TableStyle::Colouring::Pick: return PickColourOf(kText, i);
    case TableStyle::Colouring::None: return style.textColour;
    default: return t.TextColor[i];
  }
}

// Every drawn object: push, prelude, colour, rotate, scale, translate, primitive, pop.
template <class Table, class Prelude, class Primitive>
void Each(Canvas& canvas, const Table& t, int32_t kind, const TableStyle& style, Prelude& prelude,
          Primitive&& primitive) {
  for (int i = 0; i < kDrawnSlots; ++i) {
    if (!InUse(t, i)) break;
    if (style.onlyKind != 0 && (kind != style.onlyKind || i != style.onlySlot)) continue;
    canvas.PushMatrix();
    prelude();
    if (style.colouring == TableStyle::Colouring::Pick) {
      if (kind != kText) {
        const int32_t c = PickColourOf(kind, i);
        canvas.Color3d(RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
      }
    } else if (style.colouring == TableStyle::Colouring::Own) {
      if constexpr (requires { t.Red; }) canvas.Color3d(t.Red[i], t.Green[i], t.Blue[i]);
    }
    canvas.Rotatef(t.Angle[i], t.AxisX[i], t.AxisY[i], t.AxisZ[i]);
    canvas.Scalef(t.ScaleX[i], t.ScaleY[i], t.ScaleZ[i]);
    canvas.Translated(t.X[i], t.Y[i], t.Z[i]);
    primitive(i);
    canvas.PopMatrix();
  }
}

}  // namespace tables_detail

// Draws the tables in the order text, sphere, icosahedron, tetrahedron, cone, box, torus,
// cube, cylinder. `prelude` runs for each object right after its push.
template <class Prelude>
void DrawSceneTables(const SceneRecord& s, Canvas& canvas, const TableStyle& style,
                     Prelude&& prelude) {
  using tables_detail::Each;
  int32_t fixedSlices = style.subdivisions, fixedStacks = style.subdivisions;
  auto slices = [&]() -> int32_t& {
    if (style.slices) return *style.slices;
    return fixedSlices = style.subdivisions;
  };
  auto stacks = [&]() -> int32_t& {
    if (style.stacks) return *style.stacks;
    return fixedStacks = style.subdivisions;
  };

  const TextSlots& tx = s.TextTable;
  Each(canvas, tx, kText, style, prelude, [&](int i) {
    canvas.DrawText3D(style.font, tx.Text[i], tx.X[i], tx.X[i], tx.X[i], tx.Height[i],
                      tables_detail::TextColour(style, tx, i));
  });

  const SphereSlots& sp = s.SphereTable;
  Each(canvas, sp, kSphere, style, prelude, [&](int i) {
    if (sp.Wire[i] == 0)
      canvas.SolidSphere(sp.Radius[i], slices(), stacks());
    else
      canvas.WireSphere(sp.Radius[i], slices(), stacks());
  });

  const float unit = 1.0f;
  const IcosahedronSlots& ic = s.IcosahedronTable;
  Each(canvas, ic, kIcosahedron, style, prelude, [&](int i) {
    const float size = style.sizedPolyhedra ? ic.Size[i] : unit;
    if (ic.Wire[i] == 0)
      canvas.SolidIcosahedron(size);
    else
      canvas.WireIcosahedron(size);
  });

  const TetrahedronSlots& te = s.TetrahedronTable;
  Each(canvas, te, kTetrahedron, style, prelude, [&](int i) {
    const float size = style.sizedPolyhedra ? te.Size[i] : unit;
    if (te.Wire[i] == 0)
      canvas.SolidTetrahedron(size);
    else
      canvas.WireTetrahedron(size);
  });

  const ConeSlots& co = s.ConeTable;
  Each(canvas, co, kCone, style, prelude, [&](int i) {
    if (co.Wire[i] == 0)
      canvas.SolidCone(co.BaseRadius[i], co.Height[i], slices(), stacks());
    else
      canvas.WireCone(co.BaseRadius[i], co.Height[i], slices(), stacks());
  });

  // The canvas has only a solid box, so a box is solid whatever its Wire says.
  const BoxSlots& bo = s.BoxTable;
  Each(canvas, bo, kBox, style, prelude,
       [&](int i) { canvas.SolidBox(bo.Width[i], bo.Height[i], bo.Depth[i]); });

  const TorusSlots& to = s.TorusTable;
  Each(canvas, to, kTorus, style, prelude, [&](int i) {
    const int32_t sides = SidesToDraw(to.Sides[i]);
    if (to.Wire[i] == 0)
      canvas.SolidTorus(to.InnerRadius[i], to.OuterRadius[i], sides, to.Rings[i]);
    else
      canvas.WireTorus(to.InnerRadius[i], to.OuterRadius[i], sides, to.Rings[i]);
  });

  const CubeSlots& cu = s.CubeTable;
  Each(canvas, cu, kCube, style, prelude, [&](int i) {
    if (cu.Wire[i] == 0)
      canvas.SolidCube(cu.Size[i]);
    else
      canvas.WireCube(cu.Size[i]);
  });

  const CylinderSlots& cy = s.CylinderTable;
  Each(canvas, cy, kCylinder, style, prelude, [&](int i) {
    int32_t& sl = slices();
    int32_t& st = stacks();
    if (cy.Wire[i] == 0)
      canvas.SolidCylinder(cy.BaseRadius[i], cy.TopRadius[i], cy.Height[i], sl, st);
    else
      canvas.WireCylinder(cy.BaseRadius[i], cy.TopRadius[i], cy.Height[i], sl, st);
  });
}

}  // namespace orvel
