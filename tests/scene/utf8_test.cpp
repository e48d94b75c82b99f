// UTF-8 decoding and encoding.
#include "scene/Utf8.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

struct Utf8Case {
  std::string bytes;
  std::vector<char32_t> codePoints;
};

TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
  const Utf8Case cases[] = {
      {"", {}},
      {"Ab", {U'A', U'b'}},
      {"Жы", {0x416, 0x44B}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xD0", {U'?'}},  // cut short at the end
      {"\xD0"
       "A",
       {U'?', U'A'}},                                  // missing continuation
      {"\x80", {U'?'}},                                // stray continuation
      {"\xC0\xAF", {U'?', U'?'}},                      // overlong
      {"\xED\xA0\x80", {U'?', U'?', U'?'}},            // surrogate
      {"\xF4\x90\x80\x80", {U'?', U'?', U'?', U'?'}},  // past U+10FFFF
      {"\xE2\x82", {U'?', U'?'}},                      // three-byte form cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.bytes;
  }
}

TEST(Utf8, EncodeRoundTrips) {
  for (std::string s : {"", "abc", "Привет, мир", "\xE2\x82\xAC\xF0\x9F\x98\x80"})
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
}

}  // namespace
}  // namespace orvel
