// The screensaver's renderer frame: set-up, credit text, spin and the nine tables.
#include "saver/CXXX.h"

#include <GL/gl.h>

#include "render/SceneTables.h"
#include "render/ViewSetUp.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"
#include "scene/SharedState.h"

namespace orvel::saver {
CXXX::CXXX(Lumen& view) : view_(view), canvas_(view.FrameCanvas()) {
  OrthoExtents = {-5, 5, 5, -5};
}

void CXXX::Init() { canvas_.ShadeModel(GL_SMOOTH); }

void CXXX::InitGL() {
  SetUpClearLightAndCamera(view_, OrthoExtents);

  canvas_.Enable(GL_DEPTH_TEST);
  canvas_.Enable(GL_COLOR_MATERIAL);

  // A flat white font, made before the projection is switched.
  CreateTextFont(view_, view_.DeviceContext(), FontBase, 0.0f, 16777215);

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

  if (DrawCredit) {
    canvas_.PushMatrix();
    canvas_.DrawText3D(FontBase, kCreditText, 4.0f, -2.5f, 0.0f, 0.2, 16777215);
    canvas_.PopMatrix();
  }

  mConstants::SpinAngle = SpinStep(mConstants::SpinAngle, mConstants::SpinSpeed);

  DrawTables(orvel::Scene);
}

void CXXX::DrawTables(const SceneRecord& s) {
  TableStyle style;
  style.font = FontBase;
  style.subdivisions = kSubdivisions;  // 20 and 20, fresh for every call
  style.sizedPolyhedra = true;
  // Every object is spun about the chosen axes through the origin (or SpinCentre) first.
  DrawSceneTables(s, canvas_, style, [&] { TurnBySpin(); });
}

void CXXX::TurnBySpin() {
  TurnAbout(canvas_, mConstants::SpinAngle, mConstants::SpinX, mConstants::SpinY, mConstants::SpinZ,
            SpinCentre);
}

}  // namespace orvel::saver
