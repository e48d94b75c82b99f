// Face choice and UTF-8 handling of the outline font, without GL.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "render/OutlineFont.h"

namespace orvel::font {
namespace {

// Checks which font file FaceFileFor picks for a family and text, how DecodeUtf8 and EncodeUtf8
// treat valid and broken bytes, and that new font handles count up. FileCovers asks fontconfig for
// the characters of a file's first face, so a test can judge a choice by coverage instead of by
// name. The face tests depend on the machine: they expect a Comic face and DejaVu Sans to be
// installed.
bool FileCovers(const std::string& file, const std::string& text) {
  FcBlanks* blanks = nullptr;
  int count = 0;
  FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, blanks,
                                 &count);
  if (!p) return false;
  // The set still belongs to the pattern, so the pattern may be destroyed only after the last
  // lookup.
  FcCharSet* cs = nullptr;
  bool ok = FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch;
  for (char32_t c : DecodeUtf8(text))
    if (ok && c != ' ') ok = FcCharSetHasChar(cs, c);
  FcPatternDestroy(p);
  return ok;
}

TEST(FaceChoice, RequestedFamilyWhenItCoversTheText) {
  std::string file = FaceFileFor("Comic Sans MS", "]ZVN[TWiST");
  ASSERT_FALSE(file.empty());
  EXPECT_NE(file.find("Comic"), std::string::npos) << file;  // the installed comic face
  EXPECT_NE(FaceFileFor("DejaVu Sans", "abc").find("DejaVuSans"), std::string::npos);
}

TEST(FaceChoice, AnotherFaceWhenTheFamilyLacksACharacter) {
  for (std::string text : {"Привет", "Сфера 1", "]ZVN[ ТВИСТ", "ёЁъЪ"}) {
    std::string file = FaceFileFor("Comic Sans MS", text);
    ASSERT_FALSE(file.empty()) << text;
    // Which substitute is picked depends on the installed fonts, so coverage is checked, not a
    // file name.
    EXPECT_TRUE(FileCovers(file, text)) << text << " -> " << file;
  }
}

TEST(FaceChoice, UnknownFamiliesAndUncoverableTextStillGetAFace) {
  EXPECT_FALSE(FaceFileFor("No Such Family 123", "abc").empty());
  // No installed face has this private-use character: the fallback face is used.
  std::string file = FaceFileFor("Comic Sans MS", "\xEE\x80\x80");
  EXPECT_NE(file.find("DejaVuSans"), std::string::npos) << file;
}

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
      {"\xD0", {U'?'}},                          // cut short at the end
      {"\xD0" "A", {U'?', U'A'}},                // missing continuation
      {"\x80", {U'?'}},                          // stray continuation
      {"\xC0\xAF", {U'?', U'?'}},                // overlong
      {"\xED\xA0\x80", {U'?', U'?', U'?'}},      // surrogate
      {"\xF4\x90\x80\x80", {U'?', U'?', U'?', U'?'}},  // past U+10FFFF
      {"\xE2\x82", {U'?', U'?'}},                // three-byte form cut short
  };
  // One '?' stands for one rejected byte, and decoding resumes at the next: after 0xED is refused,
  // 0xA0 and 0x80 are stray continuations, which makes three.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.bytes;
  }
}

TEST(Utf8, EncodeRoundTrips) {
  for (std::string s : {"", "abc", "Привет, мир", "\xE2\x82\xAC\xF0\x9F\x98\x80"})
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
}

TEST(FontHandles, EachCreationGetsANewHandle) {
  int32_t a = CreateOutlineFont("Comic Sans MS", 0.3f);
  int32_t b = CreateOutlineFont("Comic Sans MS", 0.3f);
  EXPECT_GT(a, 0);
  // Equal family and size do not share a handle.
  EXPECT_EQ(b, a + 1);
}

}  // namespace
}  // namespace orvel::font
