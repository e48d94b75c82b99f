// libFuzzer target: the glTF reader on arbitrary bytes, as GLB when they start with the
// GLB magic and as JSON text otherwise; a buffer named by a file gets the same bytes.
#include <optional>
#include <string>

#include "tests/fuzz/MeshFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  const std::string_view bytes = fuzz::Bytes(data, size);
  const bool binary = bytes.substr(0, 4) == "glTF";
  const exchange::SideFiles side = [&](const std::string&,
                                       uint64_t most) -> Result<std::optional<std::string>> {
    if (bytes.size() > most) return Result<std::optional<std::string>>::Fail("too large");
    return std::optional<std::string>(std::string(bytes));
  };
  fuzz::CheckMeshResult(exchange::ReadGltf(bytes, binary, side, fuzz::kFuzzLimits));
  return 0;
}
