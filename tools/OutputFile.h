// Outputs of orvel-scene: a file replaced whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "scene/Result.h"

namespace orvel::tool {

// Replaces `out` whole with `bytes`: written to a new file in the same folder, fsynced,
// then renamed over `out`, so a failure leaves an existing file as it was. A link is
// followed and its target replaced; an existing file keeps its permission bits. The
// message of a failure is the system's error text.
Status ReplaceFile(std::filesystem::path out, const std::vector<uint8_t>& bytes);

}  // namespace orvel::tool
