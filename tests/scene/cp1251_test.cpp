// Windows-1251 texts.
#include "scene/Cp1251.h"

#include <gtest/gtest.h>

using namespace orvel;

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
  // Byte 0 is left out. The set includes 0x98, which Windows-1251 leaves unassigned, so even that
  // byte must come back unchanged.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_EQ(Cp1251Length(Cp1251ToUtf8(all)), all.size());
}

TEST(Cp1251, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  for (const Case c : {Case{"Ось Х", "\xCE\xF1\xFC \xD5"}, Case{"Ёё", "\xA8\xB8"},
                       Case{"€№", "\x88\xB9"}, Case{"abc", "abc"}}) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(Cp1251ToUtf8(c.bytes), c.utf8) << c.utf8;
  }
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
  // clang-format off
  EXPECT_EQ(Utf8ToCp1251("a\xE6\xBC\xA2" "b"), "a?b");   // CJK character
  // The literal is split because b is a hex digit and would otherwise join the escape before it.
  EXPECT_EQ(Utf8ToCp1251("a\xFF" "b"), "a?b");            // stray byte
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");                 // cut sequence
  EXPECT_EQ(Utf8ToCp1251("\xC0\x80"), "??");              // overlong form
  // Five bytes of UTF-8 count as three characters: the CJK sequence takes one place, as its
  // question mark does.
  EXPECT_EQ(Cp1251Length("a\xE6\xBC\xA2" "b"), 3u);
  // clang-format on
}
