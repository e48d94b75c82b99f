// Costs of divided solids and the frame's subdivision limit.
#include "mesh/FrameBudget.h"

#include <algorithm>

#include "mesh/Geometry.h"

namespace orvel::geometry {
namespace {

int32_t Bounded(int32_t n, int32_t low, int32_t limit) {
  n = std::clamp(n, low, kMaxSubdivisions);
  return limit > 0 ? std::min(n, std::max(limit, low)) : n;
}

int64_t Total(const std::vector<Divided>& solids, int32_t limit) {
  int64_t sum = 0;
  for (const Divided& d : solids) sum += DividedCost(d, limit);
  return sum;
}

}  // namespace

int64_t DividedCost(Divided solid, int32_t limit) {
  const int64_t around = Bounded(solid.around, 2, limit);
  const int64_t along = Bounded(solid.along, 1, limit);
  return 2 * around * along + 2 * around;  // the bands, and the end disks
}

int32_t FrameSubdivisionLimit(const std::vector<Divided>& solids, int64_t budget, int32_t limit) {
  if (budget <= 0 || Total(solids, limit) <= budget) return 0;
  int32_t low = 3, high = limit > 0 ? std::min(limit, kMaxSubdivisions) : kMaxSubdivisions;
  if (Total(solids, low) > budget) return low;
  while (low < high) {  // the largest limit that fits: low fits, high may not
    const int32_t mid = low + (high - low + 1) / 2;
    if (Total(solids, mid) <= budget)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

}  // namespace orvel::geometry
