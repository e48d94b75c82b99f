// Outputs of orvel-scene: a file replaced whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "scene/AtomicWrite.h"
#include "scene/Result.h"

namespace orvel::tool {

// How every output of the tool is written: replaced whole through a temporary file; a
// link keeps pointing where it did and its target is replaced; a character device or a
// FIFO (/dev/stdout, a pipe) is written into; a folder or other special file is refused.
AtomicWriteOptions OutputOptions();

// Writes `bytes` to `out` as OutputOptions says. The message of a failure is the
// system's error text, or kNotARegularFile.
Status ReplaceFile(std::filesystem::path out, const std::vector<uint8_t>& bytes);

// Writes `bytes` to `out` for a program that created `out` and reads it back through the
// handle it holds (a file manager's thumbnail service): an existing regular file is
// rewritten in place, through the same inode; any other output as ReplaceFile does.
Status FillFile(std::filesystem::path out, const std::vector<uint8_t>& bytes);

}  // namespace orvel::tool
