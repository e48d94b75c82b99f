// orvel-scene's exit code for a fault, from its kind: the kinds that say what is missing
// or broken whatever the step (a program, the GL), and for the rest the step's own code.
#pragma once

#include "scene/Fault.h"
#include "tools/ExitCodes.h"

namespace orvel::tool {

// kExitBadInput when the fault is a missing program (the machine lacks something the
// input asks for) or a scene with nothing to write, kExitUsage for a scale the command
// line asked for that the file cannot take, kExitNoGL for the graphics, otherwise `step`
// (kExitBadInput while reading, kExitWrite while writing).
inline int ExitCodeOf(FaultKind kind, int step) {
  switch (kind) {
    case FaultKind::kProgramMissing:
    case FaultKind::kNothingToExport: return kExitBadInput;
    case FaultKind::kExportScale:
    case FaultKind::kScaledCoordinate: return kExitUsage;
    case FaultKind::kGraphics:
    case FaultKind::kFramebufferTooSmall: return kExitNoGL;
    default: return step;
  }
}

}  // namespace orvel::tool
