// libFuzzer target: the STL reader on arbitrary bytes.
#include "tests/fuzz/MeshFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  fuzz::CheckMeshResult(exchange::ReadStl(fuzz::Bytes(data, size), fuzz::kFuzzLimits));
  return 0;
}
