// The screensaver's renderer frame: set-up, credit text, spin and the nine tables.
#include "saver/CXXX.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "render/ViewSetUp.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"
#include "scene/Numbers.h"
#include "scene/SharedState.h"

namespace orvel::saver {
namespace {

// Sides rounded half to even, kept inside the range of a Long.
int32_t SidesOf(float sides) {
  const double r = RoundHalfEven(static_cast<double>(sides));
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace

CXXX::CXXX(Lumen& view, GLApi& gl) : view_(view), gl_(gl) { OrthoExtents = {-5, 5, 5, -5}; }

void CXXX::Init() { gl_.ShadeModel(GL_SMOOTH); }

void CXXX::InitGL() {
  SetUpClearLightAndCamera(view_, gl_, OrthoExtents);

  gl_.Enable(GL_DEPTH_TEST);
  gl_.Enable(GL_COLOR_MATERIAL);

  // A flat white font, made before the projection is switched.
  const int32_t dc = view_.DeviceContext();
  float depth = 0.0f;
  int32_t colour = 16777215;
  int32_t flags = 0;
  view_.CreateOutlineFont(dc, FontBase, "Comic Sans MS", 0, 0, depth, colour, flags);

  view_.SetPerspective(false);
  int32_t off = 0;
  view_.CameraTool().Active(off);
  view_.SetViewPlane(1);

  SetUpViewDefaults(view_);
}

void CXXX::Draw() {
  view_.CameraTool().Apply();

  LumenCamera& cam = view_.Camera();
  cam.FarPlane(100);
  cam.NearPlane(0.01);
  cam.FieldOfView(45);

  gl_.PushMatrix();
  view_.DrawText3D(FontBase, kCreditText, 4.0f, -2.5f, 0.0f, 0.2, 16777215);
  gl_.PopMatrix();

  mConstants::SpinAngle = SpinStep(mConstants::SpinAngle, mConstants::SpinSpeed);

  DrawTables(orvel::Scene);
}

void CXXX::DrawTables(const SceneRecord& s) {
  const float spin = mConstants::SpinAngle;
  const float sx = mConstants::SpinX, sy = mConstants::SpinY, sz = mConstants::SpinZ;

  // Push, spin, colour (where the table has one), the object's own turn, scale and
  // place, the primitive, pop.
  auto each = [&](const auto& t, auto&& primitive) {
    for (int i = 0; i < kDrawnSlots; ++i) {
      if (!InUse(t, i)) break;
      gl_.PushMatrix();
      gl_.Rotatef(spin, sx, sy, sz);
      if constexpr (requires { t.Red; }) gl_.Color3d(t.Red[i], t.Green[i], t.Blue[i]);
      gl_.Rotatef(t.Angle[i], t.AxisX[i], t.AxisY[i], t.AxisZ[i]);
      gl_.Scalef(t.ScaleX[i], t.ScaleY[i], t.ScaleZ[i]);
      gl_.Translated(t.X[i], t.Y[i], t.Z[i]);
      primitive(i);
      gl_.PopMatrix();
    }
  };

  int32_t slices = kSubdivisions, stacks = kSubdivisions;

  const auto& tx = s.TextTable;
  each(tx, [&](int i) {
    view_.DrawText3D(FontBase, tx.Text[i], tx.X[i], tx.X[i], tx.X[i], tx.Height[i],
                     tx.TextColor[i]);
  });
  const auto& sp = s.SphereTable;
  each(sp, [&](int i) {
    if (sp.Wire[i] == 0)
      view_.SolidSphere(sp.Radius[i], kSubdivisions, kSubdivisions);
    else
      view_.WireSphere(sp.Radius[i], kSubdivisions, kSubdivisions);
  });
  const auto& ic = s.IcosahedronTable;
  each(ic, [&](int i) {
    if (ic.Wire[i] == 0)
      view_.SolidIcosahedron(ic.Size[i]);
    else
      view_.WireIcosahedron(ic.Size[i]);
  });
  const auto& te = s.TetrahedronTable;
  each(te, [&](int i) {
    if (te.Wire[i] == 0)
      view_.SolidTetrahedron(te.Size[i]);
    else
      view_.WireTetrahedron(te.Size[i]);
  });
  const auto& co = s.ConeTable;
  each(co, [&](int i) {
    if (co.Wire[i] == 0)
      view_.SolidCone(co.BaseRadius[i], co.Height[i], kSubdivisions, kSubdivisions);
    else
      view_.WireCone(co.BaseRadius[i], co.Height[i], kSubdivisions, kSubdivisions);
  });
  const auto& bx = s.BoxTable;
  each(bx, [&](int i) { view_.SolidBox(bx.Width[i], bx.Height[i], bx.Depth[i]); });
  const auto& to = s.TorusTable;
  each(to, [&](int i) {
    const int32_t sides = SidesOf(to.Sides[i]);
    if (to.Wire[i] == 0)
      view_.SolidTorus(to.InnerRadius[i], to.OuterRadius[i], sides, to.Rings[i]);
    else
      view_.WireTorus(to.InnerRadius[i], to.OuterRadius[i], sides, to.Rings[i]);
  });
  const auto& cu = s.CubeTable;
  each(cu, [&](int i) {
    if (cu.Wire[i] == 0)
      view_.SolidCube(cu.Size[i]);
    else
      view_.WireCube(cu.Size[i]);
  });
  const auto& cy = s.CylinderTable;
  each(cy, [&](int i) {
    slices = kSubdivisions;
    stacks = kSubdivisions;
    if (cy.Wire[i] == 0)
      view_.SolidCylinder(cy.BaseRadius[i], cy.TopRadius[i], cy.Height[i], slices, stacks);
    else
      view_.WireCylinder(cy.BaseRadius[i], cy.TopRadius[i], cy.Height[i], slices, stacks);
  });
}

}  // namespace orvel::saver
