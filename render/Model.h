// The imported model's globals: the rows read from the model file and how many are drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/Mesh.h"
#include "exchange/ModelRow.h"
#include "scene/SharedState.h"

namespace orvel {

inline std::vector<ModelRow> ModelRows;  // indices 0 .. file length \ 32 + 100
inline int32_t ModelCount = 0;           // file length \ 32; rows 0..ModelCount are drawn

// Raised by every change of ModelRows or ModelCount, so the renderer knows to prepare
// its strip and fan groups again instead of regrouping the rows every frame.
inline uint64_t ModelGeneration = 0;

// A model read from a mesh file (by its extension) instead of a point list: its objects in
// scene coordinates, drawn lit in the point list's place while ModelIsMesh is true.
inline exchange::MeshScene ModelMesh;
inline bool ModelIsMesh = false;

// No model: no rows, no mesh, and a new generation, so that nothing prepared from the model
// before is taken for what comes next. ModelLoaded is reset beside it by ResetSharedState.
inline void ResetModel() {
  ModelRows = {};
  ModelCount = 0;
  ModelMesh = {};
  ModelIsMesh = false;
  ++ModelGeneration;
}

// ResetSharedState resets the model too in every program that has one.
inline const bool kModelJoinsSharedReset = (ResetModelGlobals = &ResetModel, true);

}  // namespace orvel
