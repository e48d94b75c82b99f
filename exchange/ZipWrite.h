// A ZIP archive made in memory, as packages (3MF) hold their parts: each entry deflated,
// with its date; ZIP64 records only where an entry or the archive needs them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Result.h"

namespace orvel::exchange {

struct ZipEntry {
  std::string name;  // with "/" between folders, no leading "/"
  std::string_view bytes;
};

// The archive of `entries` in their order, each dated `when` (local time; clamped to the
// years ZIP can hold, 1980 to 2107).
Result<std::vector<uint8_t>> ZipArchive(const std::vector<ZipEntry>& entries, std::time_t when);

}  // namespace orvel::exchange
