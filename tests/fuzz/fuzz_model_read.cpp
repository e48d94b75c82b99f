// libFuzzer target: the model reader on arbitrary bytes against the plain reference
// reader, value for value, row for row, failure for failure.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "exchange/ModelFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ModelReference.h"

namespace {

// The same double, or both NaN (the reader never makes one) or both zeros of one sign.
bool Same(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ModelData fast;
  const Status st = ReadModel(bytes, fast);
  const fuzz::ReferenceModel ref = fuzz::ReadReference(bytes);

  FUZZ_CHECK(static_cast<bool>(st) == ref.ok);
  if (!st) FUZZ_CHECK(!st.error().empty());
  FUZZ_CHECK(fast.Count == ref.count);
  FUZZ_CHECK(fast.Rows.size() == ref.rows.size());
  for (std::size_t r = 0; r < ref.rows.size(); ++r)
    for (int c = 0; c < 4; ++c) {
      if (!Same(fast.Rows[r].Values[c], ref.rows[r].Values[c])) {
        std::fprintf(stderr, "row %zu column %d: reader %.17g, reference %.17g\n", r, c,
                     fast.Rows[r].Values[c], ref.rows[r].Values[c]);
        FUZZ_CHECK(false);
      }
    }
  return 0;
}
