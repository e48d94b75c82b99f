// libFuzzer target: DecodeScene on arbitrary bytes, then re-encoding and the JSON round trip.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scene/SceneCodec.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/SceneJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  const std::span<const uint8_t> in(data, size);
  auto decoded = DecodeScene(in);
  if (!decoded) {
    FUZZ_CHECK(!decoded.error().empty());
    return 0;
  }
  SceneRecord s = std::move(decoded).value();

  // Every field lies inside the record, so the texts always fit.
  const size_t text = TextBytes(s);
  FUZZ_CHECK(text <= kMaxTextBytes);
  auto encoded = EncodeScene(s);
  FUZZ_CHECK(encoded);
  const std::vector<uint8_t>& bytes = encoded.value();
  FUZZ_CHECK(bytes.size() == kRecordSize);

  // The fields come back byte for byte; only the padding may differ.
  const size_t fields = kFieldBytesWithoutText + text;
  FUZZ_CHECK(size >= fields);
  for (size_t i = 0; i < fields; ++i) FUZZ_CHECK(bytes[i] == data[i]);
  for (size_t i = fields; i < kRecordSize; ++i) FUZZ_CHECK(bytes[i] == 0);

  auto again = DecodeScene(bytes);
  FUZZ_CHECK(again);
  auto reencoded = EncodeScene(again.value());
  FUZZ_CHECK(reencoded && reencoded.value() == bytes);

  // JSON keeps everything except NaN payloads.
  fuzz::CanonicalNaNs(s);
  auto canonical = EncodeScene(s);
  FUZZ_CHECK(canonical);
  auto fromJson = SceneFromJson(SceneToJson(s));
  FUZZ_CHECK(fromJson);
  auto viaJson = EncodeScene(fromJson.value());
  FUZZ_CHECK(viaJson && viaJson.value() == canonical.value());
  return 0;
}
