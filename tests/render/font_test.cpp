// Face choice of the outline font, without GL.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "render/OutlineFont.h"
#include "scene/Utf8.h"

namespace orvel::font {
namespace {

// Reads the character set from the font file itself, so the check doesn't depend on how
// FaceFileFor made its choice. Spaces are not required, and a file that can't be read counts as
// not covering.
bool FileCovers(const std::string& file, const std::string& text) {
  FcBlanks* blanks = nullptr;
  int count = 0;
  FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, blanks, &count);
  if (!p) return false;
  FcCharSet* cs = nullptr;
  bool ok = FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch;
  for (char32_t c : DecodeUtf8(text))
    if (ok && c != ' ') ok = FcCharSetHasChar(cs, c);
  // The caller owns the queried pattern, while cs is only borrowed from it, so it can be destroyed
  // only after the last lookup in cs.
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
  // The mixed strings need one file to cover everything: "Сфера 1" has Cyrillic and a digit, and
  // "]ZVN[ ТВИСТ" has Latin, brackets and Cyrillic.
  for (std::string text : {"Привет", "Сфера 1", "]ZVN[ ТВИСТ", "ёЁъЪ"}) {
    std::string file = FaceFileFor("Comic Sans MS", text);
    ASSERT_FALSE(file.empty()) << text;
    EXPECT_TRUE(FileCovers(file, text)) << text << " -> " << file;
  }
}

TEST(FaceChoice, UnknownFamiliesAndUncoverableTextStillGetAFace) {
  EXPECT_FALSE(FaceFileFor("No Such Family 123", "abc").empty());
  // No installed face has this private-use character: the fallback face is used.
  std::string file = FaceFileFor("Comic Sans MS", "\xEE\x80\x80");
  // The three bytes decode to U+E000. With no face covering it, the result is the fallback face
  // and not the requested family.
  EXPECT_NE(file.find("DejaVuSans"), std::string::npos) << file;
}

TEST(FontHandles, EachCreationGetsANewHandle) {
  int32_t a = CreateOutlineFont("Comic Sans MS", 0.3f);
  int32_t b = CreateOutlineFont("Comic Sans MS", 0.3f);
  EXPECT_GT(a, 0);
  // Equal arguments don't share a handle. Only the step of one is fixed, not the first value,
  // since other tests in the process may already have created fonts.
  EXPECT_EQ(b, a + 1);
}

}  // namespace
}  // namespace orvel::font
