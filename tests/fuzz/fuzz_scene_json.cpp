// libFuzzer target: the JSON reader on arbitrary text, then encoding and dump->read round trips.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/SceneCodec.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/SceneJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = SceneFromJson(text);
  if (!parsed) {
    const std::string& e = parsed.error();
    FUZZ_CHECK(!e.empty());
    FUZZ_CHECK(e.find('\n') == std::string::npos);  // one line
    return 0;
  }
  const SceneRecord& s = parsed.value();
  FUZZ_CHECK(TextBytes(s) <= kMaxTextBytes);
  auto encoded = EncodeScene(s);
  FUZZ_CHECK(encoded);
  FUZZ_CHECK(encoded.value().size() == kRecordSize);

  // What the reader accepts, the file keeps: decoding the bytes gives the same bytes again.
  auto decoded = DecodeScene(encoded.value());
  FUZZ_CHECK(decoded);
  auto reencoded = EncodeScene(decoded.value());
  FUZZ_CHECK(reencoded && reencoded.value() == encoded.value());

  // dump -> build gives the same record.
  auto back = SceneFromJson(SceneToJson(s));
  FUZZ_CHECK(back);
  auto backEncoded = EncodeScene(back.value());
  FUZZ_CHECK(backEncoded && backEncoded.value() == encoded.value());
  FUZZ_CHECK(back.value().TextTable.Text == s.TextTable.Text);
  return 0;
}
