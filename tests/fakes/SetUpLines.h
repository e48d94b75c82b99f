// The lines the recording fakes write for the renderers' shared set-up steps, in the order
// of the calls, so each renderer's test lists only what is its own.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace orvel::fakes {

// The start camera, with the ortho extents (-5, 5, 5, -5).
inline std::vector<std::string> StartCameraLines() {
  return {
      "Camera.FarPlane(100)",   "Camera.NearPlane(0.01)",  "Camera.FieldOfView(45)",
      "Camera.SetEye(-1,3,10)", "Camera.SetTarget(0,0,0)", "Camera.SetOrtho(-5,5,5,-5)",
  };
}

// The grey clear colour and the light, then the start camera.
inline std::vector<std::string> ClearLightAndCameraLines() {
  std::vector<std::string> lines = {
      "ClearColor(0.3,0.3,0.3,0)",
      "Lights.Item(1).Position(90,90,150)",
      "Lights.Item(1).Enabled(true)",
  };
  for (const std::string& line : StartCameraLines()) lines.push_back(line);
  return lines;
}

// The view's remaining set-up values.
inline std::vector<std::string> ViewDefaultsLines() {
  return {
      "SetGridExtent(30,30,30)", "SetShowAxes(true)",    "CameraTool.SetSpeed(2,3,4)",
      "SetGridStep(1)",          "SetSmoothLines(true)",
  };
}

// Runs of lines one after another.
inline std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> runs) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& run : runs)
    lines.insert(lines.end(), run.begin(), run.end());
  return lines;
}

}  // namespace orvel::fakes
