// Set-up steps shared by the renderers' InitGL.
#include "render/ViewSetUp.h"

namespace orvel {

// Puts fixed starting values on a view through its own setters and keeps no state here; the light
// and camera step ends in SetUpStartCamera, which also works alone on any camera.
void SetUpClearLightAndCamera(Lumen& view, const std::array<double, 4>& ortho) {
  view.FrameCanvas().ClearColor(0.3f, 0.3f, 0.3f, 0.0f);

  LumenLight& light = view.LightsItem(1);
  light.Position(90, 90, 150);
  light.Enabled(true);

  SetUpStartCamera(view.Camera(), ortho);
}

void SetUpStartCamera(LumenCamera& cam, const std::array<double, 4>& ortho) {
  cam.FarPlane(100);
  cam.NearPlane(0.01);
  cam.FieldOfView(45);
  cam.SetEye(-1, 3, 10);
  cam.SetTarget(0, 0, 0);
  // The extents go on in array order, so the screensaver's -5, 5, 5, -5 arrive unchanged.
  cam.SetOrtho(ortho[0], ortho[1], ortho[2], ortho[3]);
}

void CreateTextFont(Lumen& view, int32_t dc, int32_t& font, float depth, int32_t colour) {
  int32_t flags = 0;
  view.CreateOutlineFont(dc, font, kTextFace, 0, 0, depth, colour, flags);
}

void SetUpViewDefaults(Lumen& view) {
  view.SetGridExtent(30, 30, 30);
  view.SetShowAxes(true);
  view.CameraTool().SetSpeed(2, 3, 4);
  view.SetGridStep(1);
  view.SetSmoothLines(true);
}

}  // namespace orvel
