// The scene the export tests write: one green cube of edge 2 at the origin, in the shared
// state, and a fresh folder of the test's own for the files.
#pragma once

#include <filesystem>
#include <string>

#include "scene/SharedState.h"
#include "tests/fakes/TestFolder.h"

namespace orvel::testing {

// Resets the shared state to the one cube and gives the test's folder.
inline std::filesystem::path GreenCubeIn(const std::string& prefix) {
  const std::filesystem::path dir = fakes::FreshTestFolder(prefix);
  ResetSharedState();
  Scene.CubeTable.Size[0] = 2;
  Scene.CubeTable.Green[0] = 1;
  Scene.CubeTable.ScaleX[0] = Scene.CubeTable.ScaleY[0] = Scene.CubeTable.ScaleZ[0] = 1;
  return dir;
}

}  // namespace orvel::testing
