// Start values of the shared globals.
#include "scene/SharedState.h"

namespace orvel {

void ResetSharedState() {
  Scene = SceneRecord{};
  CurrentKind = 0;
  CurrentSlot = 0;
  Slices = 0;
  Stacks = 0;
  ModelLoaded = kFalse;
  SceneFileOpen = kFalse;
  CurrentView = 0;
  if (ResetModelGlobals) ResetModelGlobals();
}

}  // namespace orvel
