// What every mesh reader's fuzz target checks: a failure carries a message; a success
// holds only consistent objects (a normal per position, colours per position or none,
// whole triangles, indices in range, finite positions).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/MeshRead.h"
#include "tests/fuzz/FuzzCheck.h"

namespace orvel::fuzz {

// The memory a reader may take under the fuzzer: far below libFuzzer's own limit, so a
// count that would need more must be refused rather than allocated.
inline constexpr exchange::ReadLimits kFuzzLimits{uint64_t(256) << 20};

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

inline void CheckMeshResult(const Result<exchange::MeshScene>& r) {
  if (!r) {
    FUZZ_CHECK(!r.error().empty());
    return;
  }
  for (const exchange::MeshObject& o : r.value().objects) {
    FUZZ_CHECK(o.normals.size() == o.positions.size());
    FUZZ_CHECK(o.colours.empty() || o.colours.size() == o.positions.size());
    FUZZ_CHECK(o.indices.size() % 3 == 0);
    for (uint32_t i : o.indices) FUZZ_CHECK(i < o.positions.size());
    for (const exchange::Vec3& p : o.positions)
      FUZZ_CHECK(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
  }
}

}  // namespace orvel::fuzz
