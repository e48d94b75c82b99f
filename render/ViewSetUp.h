// Set-up steps that the editor's and the screensaver's renderers share in their InitGL.
#pragma once

#include <array>

#include "render/GLApi.h"
#include "render/Lumen.h"

namespace orvel {

// Grey clear colour, the light at (90, 90, 150), and the camera: far 100, near 0.01,
// field of view 45, eye (-1, 3, 10) looking at the origin, the given ortho extents.
void SetUpClearLightAndCamera(Lumen& view, GLApi& gl, const std::array<double, 4>& ortho);

// The view's remaining set-up values: grid extent 30, axes, camera tool speed (2, 3, 4),
// grid step 1, smooth lines.
void SetUpViewDefaults(Lumen& view);

}  // namespace orvel
