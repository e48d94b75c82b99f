// Face choice of the outline font, without GL.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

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

constexpr const char kComicNeue[] = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
constexpr const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs `body` with fontconfig reading `configFile` (the usual configuration again after).
void WithFontconfig(const std::string& configFile, const std::function<void()>& body) {
  const char* old = std::getenv("FONTCONFIG_FILE");
  const std::string saved = old ? old : "";
  ::setenv("FONTCONFIG_FILE", configFile.c_str(), 1);
  FcInitReinitialize();
  body();
  if (old)
    ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  else
    ::unsetenv("FONTCONFIG_FILE");
  FcInitReinitialize();
}

// Whatever else fontconfig would offer for a missing character, the fallback is Comic Neue,
// then DejaVu Sans: here a configuration ranks a serif face with Cyrillic right after the
// requested face, as an installed calligraphic face once was.
TEST(FaceChoice, MissingCharactersFallBackThroughTheFixedListOnly) {
  const std::string dir = ::testing::TempDir() + "orvel-fonts-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string conf = dir + "/fonts.conf";
  std::ofstream(conf) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong">
    <family>Orvel Test Face</family>
    <prefer><family>Comic Neue</family><family>Liberation Serif</family></prefer>
  </alias>
</fontconfig>
)";
  WithFontconfig(conf, [] {
    EXPECT_EQ(FaceFileFor("Orvel Test Face", "Hello"), kComicNeue);
    EXPECT_EQ(FaceFileFor("Orvel Test Face", "Привет"), kDejaVuSans);
    EXPECT_EQ(FaceFileFor("Orvel Test Face", "]ZVN[ ТВИСТ"), kDejaVuSans);
  });
  std::filesystem::remove_all(dir);
}

// A thumbnailer's sandbox has no fontconfig configuration: the faces come from their paths,
// as the editor shows them.
TEST(FaceChoice, WithoutAFontconfigConfigurationTheFixedFacesAreUsed) {
  WithFontconfig("/nonexistent/orvel/fonts.conf", [] {
    EXPECT_EQ(FaceFileFor("Sandboxed Comic Sans MS", "]ZVN[TWiST"), kComicNeue);
    EXPECT_EQ(FaceFileFor("Sandboxed Comic Sans MS", "Сфера 1"), kDejaVuSans);
    EXPECT_EQ(FaceFileFor("Sandboxed Comic Sans MS", "\xEE\x80\x80"), kDejaVuSans);
  });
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
