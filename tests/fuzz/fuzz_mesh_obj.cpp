// libFuzzer target: the OBJ reader on arbitrary bytes; its material library is the same
// bytes, so the material reader is fuzzed too.
#include <optional>
#include <string>

#include "tests/fuzz/MeshFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  const std::string_view bytes = fuzz::Bytes(data, size);
  const exchange::SideFiles side = [&](const std::string&,
                                       uint64_t most) -> Result<std::optional<std::string>> {
    if (bytes.size() > most) return Result<std::optional<std::string>>::Fail("too large");
    return std::optional<std::string>(std::string(bytes));
  };
  fuzz::CheckMeshResult(exchange::ReadObj(bytes, side, fuzz::kFuzzLimits));
  return 0;
}
