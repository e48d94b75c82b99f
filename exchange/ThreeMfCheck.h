// What a 3MF archive holds, measured before the 3MF library reads it: every part inflated
// with a running count (whatever the ZIP headers claim), and the model's component graph
// counted by its instances, so that a graph that doubles per level is refused unwalked.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/MeshRead.h"
#include "scene/Result.h"

namespace orvel::exchange::detail {

struct ThreeMfMeasure {
  uint64_t content = 0;    // bytes the parts inflate to
  uint64_t instances = 0;  // mesh objects the build places, every component path counted
  uint64_t triangles = 0;  // triangles of those instances
};

// Refuses an archive without a readable ZIP directory, with a part compressed otherwise
// than stored or deflated, or encrypted, with a part that inflates to more than its entry
// declares, whose parts inflate to more than `limits.content`, whose model parts declare a
// document type, whose components refer in a cycle, nest deeper than `limits.depth`, place
// more than `limits.nodes` instances or more than `limits.triangles` triangles.
Result<ThreeMfMeasure> MeasureThreeMf(std::string_view zip, const ReadLimits& limits);

}  // namespace orvel::exchange::detail
