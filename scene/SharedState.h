// The one scene of the process and the globals every part of a program shares.
#pragma once

#include <cstdint>

#include "scene/Scene.h"

namespace orvel {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

inline SceneRecord Scene;        // the scene shown and edited
inline int32_t CurrentKind = 0;  // ShapeKind of the selected object, 0 = none
inline int32_t CurrentSlot = 0;  // slot of the selected object in its table
inline int32_t Slices = 0;       // subdivisions of spheres, cones, cylinders (16 once CXXX exists)
inline int32_t Stacks = 0;
inline int16_t ModelLoaded = kFalse;
inline int16_t SceneFileOpen = kFalse;
inline int32_t CurrentView = 0;  // 0 perspective, 2..7 preset views

// Puts every shared value back to its value at program start (for tests and for each
// orvel-scene command), the loaded model's included.
void ResetSharedState();

// How ResetSharedState reaches the globals of the loaded model, which live above the scene
// (render/Model.h sets it, in every program that has a model).
inline void (*ResetModelGlobals)() = nullptr;

}  // namespace orvel
