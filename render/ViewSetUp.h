// Set-up steps that the editor's and the screensaver's renderers share in their InitGL.
#pragma once

#include <array>
#include <cstdint>

#include "render/Lumen.h"

namespace orvel {

// The camera every view starts from: far 100, near 0.01, field of view 45, eye (-1, 3, 10)
// looking at the origin, the given ortho extents.
void SetUpStartCamera(LumenCamera& cam, const std::array<double, 4>& ortho);

// Grey clear colour, the light at (90, 90, 150), and the start camera.
void SetUpClearLightAndCamera(Lumen& view, const std::array<double, 4>& ortho);

// The face of the renderers' texts, and the extrusion of the editor's text objects (a
// fraction of the glyph height).
inline constexpr char kTextFace[] = "Comic Sans MS";
inline constexpr float kTextDepth = 0.3f;

// The renderers' text face as outline font `font` of `view`, made with the device context
// `dc`: `depth` deep, in `colour` (which has no further effect).
void CreateTextFont(Lumen& view, int32_t dc, int32_t& font, float depth, int32_t colour);

// The editor's text font: kTextDepth deep.
inline void CreateEditorTextFont(Lumen& view, int32_t dc, int32_t& font) {
  CreateTextFont(view, dc, font, kTextDepth, 192);
}

// The view's remaining set-up values: grid extent 30, axes, camera tool speed (2, 3, 4),
// grid step 1, smooth lines.
void SetUpViewDefaults(Lumen& view);

}  // namespace orvel
