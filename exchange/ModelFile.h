// Reading a point-list model file: text bytes to model rows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "exchange/MemoryLimit.h"
#include "exchange/ModelRow.h"
#include "scene/Result.h"

namespace orvel {

struct ModelData {
  std::vector<ModelRow> Rows;  // length \ 32 + 101 rows, zero where the file put nothing
  int32_t Count = 0;           // length \ 32
};

// Converts the text of one number with "." as the decimal point, whatever the locale.
// Tabs are ignored, carriage returns before the number are skipped, then an optional
// sign, digits, a decimal part and an exponent are read up to the first other
// character. No number gives 0. Fails only for a value beyond the range of a double.
Result<double> ModelNumber(std::string_view text);

// Reads the bytes of a model file into `out`: a space stores the number collected so far
// at the next column (0..3, running on across lines), a line feed moves to the next row,
// every other byte is collected. On failure `out` holds what was stored before the error.
// Fails at once, before anything is stored, for more bytes than rows of Long indices hold.
Status ReadModel(std::string_view bytes, ModelData& out);

// Reads the model file at `path` into `out`, which must be empty. A file that cannot be
// opened, or is too large for the rows or the memory, leaves `out` empty; a file that fails
// while being read (a read error, a row past the last) leaves the rows stored up to the
// error. A regular file is read in pieces, so its bytes never sit in memory beside the rows.
// Only a regular file is read: a FIFO or device is refused unread (kNotARegularFile), as
// opening or reading one could wait forever. The memory the read needs (ModelReadNeed) is
// checked against the memory available now (`memory`) before anything is allocated.
Status ReadModelFile(const std::filesystem::path& path, ModelData& out,
                     const MemorySources& memory = {});

// The memory a file of `size` bytes needs at most while it is read: its rows, and the read
// buffer, which grows past the file's size for a file without spaces.
uint64_t ModelReadNeed(uint64_t size);

// Whether the rows are asked for in 2 MB pages (not by default), for measuring the load
// either way.
void SetLargePages(bool on);

}  // namespace orvel
