// libFuzzer target: the PLY reader on arbitrary bytes.
#include "tests/fuzz/MeshFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  fuzz::CheckMeshResult(exchange::ReadPly(fuzz::Bytes(data, size), fuzz::kFuzzLimits));
  return 0;
}
