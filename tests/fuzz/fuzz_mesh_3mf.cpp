// libFuzzer target: the 3MF reader on arbitrary bytes: our check of the ZIP directory, then
// lib3mf's reading of what passes it.
#include "tests/fuzz/MeshFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  fuzz::CheckMeshResult(exchange::Read3mf(fuzz::Bytes(data, size), fuzz::kFuzzLimits));
  return 0;
}
