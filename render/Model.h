// The imported model's globals: the rows read from the model file and how many are drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace orvel {

// One point: Values[0] is the group flag, Values[1..3] are x, y, z in scene units.
struct ModelRow {
  double Values[4]{};
  bool operator==(const ModelRow&) const = default;
};

inline std::vector<ModelRow> ModelRows;  // indices 0 .. file length \ 32 + 100
inline int32_t ModelCount = 0;           // file length \ 32; rows 0..ModelCount are drawn

// Raised by every change of ModelRows or ModelCount, so the renderer knows to prepare
// its strip and fan groups again instead of regrouping the rows every frame.
inline uint64_t ModelGeneration = 0;

}  // namespace orvel
