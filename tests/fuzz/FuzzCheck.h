// Shared checks of the fuzz targets: a failed property aborts, so libFuzzer keeps the input.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "scene/Scene.h"

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace orvel::fuzz {

// Every NaN becomes the one quiet NaN, the form the JSON reader gives back for "NaN".
inline void CanonicalNaNs(SceneRecord& s) {
  SceneRecord::VisitTables(s, [](const char*, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [](const char*, auto& slots) {
      if constexpr (std::is_same_v<typename std::remove_reference_t<decltype(slots)>::value_type,
                                   float>)
        for (float& v : slots)
          if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
    });
  });
}

}  // namespace orvel::fuzz
