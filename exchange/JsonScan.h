// A look over a JSON text before a parser sees it: how deep it nests and how many objects
// and arrays it has, without recursion, and the glTF buffers it names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::exchange::detail {

struct JsonShape {
  uint64_t depth = 0;       // the deepest nesting of objects and arrays
  uint64_t containers = 0;  // objects and arrays
  // The objects of the top-level "buffers" array: their "uri" strings (escapes undone;
  // empty where there is none) and "byteLength" numbers.
  struct Buffer {
    std::string uri;
    uint64_t byteLength = 0;
  };
  std::vector<Buffer> buffers;
};

// Scans the text byte by byte with a stack of counts; a text that is not JSON gives what
// was seen up to where it stops making sense (the parser then refuses it).
JsonShape ScanJson(std::string_view text);

}  // namespace orvel::exchange::detail
