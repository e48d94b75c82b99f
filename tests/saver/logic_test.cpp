// Command-line modes, speed texts, the spin step, setting texts and the scene file search.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "saver/CursorCounter.h"
#include "saver/SaverLogic.h"
#include "saver/XOptions.h"
#include "tests/fakes/TestFolder.h"

namespace fs = std::filesystem;
using namespace orvel::saver;

// Index 1 alone picks the mode, and only in lower case: "xs extra" runs because its second
// character is s, while "/S" picks nothing. A line shorter than two characters, as "" or "c", also
// gives kNone and must not be read past its end.
TEST(CommandMode, SecondCharacterDecides) {
  struct Case {
    const char* line;
    SaverMode mode;
  } cases[] = {
      {"/c", SaverMode::kSettings}, {"/c:123", SaverMode::kSettings}, {"-c", SaverMode::kSettings},
      {"/s", SaverMode::kRun},      {"-s", SaverMode::kRun},          {"/p 123", SaverMode::kNone},
      {"/S", SaverMode::kNone},     {"/C", SaverMode::kNone},         {"", SaverMode::kNone},
      {"x", SaverMode::kNone},      {"c", SaverMode::kNone},          {"xs extra", SaverMode::kRun},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandMode(c.line), c.mode) << '"' << c.line << '"';
}

// The program's own name has to be dropped before joining. Left in, "screensaver" would itself
// decide the mode, since its second character is c, the letter for the settings. With no further
// arguments the result is an empty line, which picks no mode.
TEST(CommandMode, ArgumentsJoinedByBlanks) {
  const char* none[] = {"screensaver"};
  EXPECT_EQ(JoinArguments(1, none), "");
  const char* two[] = {"screensaver", "/p", "123"};
  EXPECT_EQ(JoinArguments(3, two), "/p 123");
  EXPECT_EQ(CommandMode(JoinArguments(3, two)), SaverMode::kNone);
  const char* one[] = {"screensaver", "/c:4711"};
  EXPECT_EQ(CommandMode(JoinArguments(2, one)), SaverMode::kSettings);
}

// The number is a count of tenths. A zero before the point is dropped, and so is a zero after it:
// 5 gives " .5", 20 gives " 2", and 0 keeps its single digit.
TEST(SpeedText, TenthsWithPointAndLeadingBlank) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{0, " 0"}, {5, " .5"}, {15, " 1.5"}, {20, " 2"}, {2, " .2"}, {32767, " 3276.7"}};
  for (const auto& c : cases) EXPECT_EQ(SpeedText(c.value), c.text) << c.value;
}

// The way back from a speed to the bar's tenths: times ten, rounded, then held within 0 to 32767.
// A NaN compares false with both limits, so it needs its own expectation; it lands on 0.
TEST(SpeedBarValue, RoundsHalfToEvenInsideTheBar) {
  EXPECT_EQ(SpeedBarValue(0.0f), 0);
  EXPECT_EQ(SpeedBarValue(0.25f), 2);  // 2.5 -> 2
  // 0.35f lies just under 0.35. Multiplied in single precision the product rounds up to exactly
  // 3.5, a tie that goes to the even 4; in double precision it would stay below 3.5 and give 3.
  EXPECT_EQ(SpeedBarValue(0.35f), 4);  // 3.5 (as a Single product) -> 4
  EXPECT_EQ(SpeedBarValue(1.5f), 15);
  EXPECT_EQ(SpeedBarValue(3276.7f), 32767);
  EXPECT_EQ(SpeedBarValue(1e9f), 32767);
  EXPECT_EQ(SpeedBarValue(-3.0f), 0);
  EXPECT_EQ(SpeedBarValue(std::nanf("")), 0);
}

// A float holds whole numbers of this size exactly, so the sum can be compared with the frame
// number without a tolerance. The step that would make 300000 returns 0 instead, so a caller gets
// 299999 and then 0.
TEST(SpinStep, WholeStepsHit300000AndGoBackToZero) {
  float a = 0;
  for (int frame = 1; frame < 300000; ++frame) {
    a = SpinStep(a, 1.0f);
    ASSERT_EQ(a, static_cast<float>(frame));
  }
  a = SpinStep(a, 1.0f);  // frame 300000
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(SpinStep(a, 1.0f), 1.0f);
}

// A tenth has no exact float, and near 300000 neighbouring floats are 1/32 apart, so the rounded
// sum steps across the limit without equalling it. The angle then grows on with no reset.
TEST(SpinStep, TenthsPassOver300000AndKeepGrowing) {
  float a = 0;
  bool reset = false;
  long frames = 0;
  // The frame cap ends the loop if the angle does start over, since it would then not reach
  // 300001. The normal run takes roughly three million frames.
  while (a < 300001.0f && frames < 10'000'000) {
    const float before = a;
    a = SpinStep(a, 0.1f);
    ++frames;
    if (a < before) reset = true;
  }
  EXPECT_FALSE(reset);
  EXPECT_GT(a, 300000.0f);
}

TEST(SpinStep, OnlyExactEqualityResets) {
  EXPECT_EQ(SpinStep(299999.5f, 0.5f), 0.0f);
  EXPECT_EQ(SpinStep(299999.5f, 1.0f), 300000.5f);
  EXPECT_EQ(SpinStep(300001.0f, 0.0f), 300001.0f);
  EXPECT_EQ(SpinStep(10.0f, 0.0f), 10.0f);
}

// The separator is passed in for both directions, so text and value must use the same one. Whole
// numbers carry no separator, and text that is no number, or is empty, reads as 0 and not as an
// error.
TEST(SettingText, UserSeparatorBothWays) {
  EXPECT_EQ(SettingText(0.2f, ','), "0,2");
  EXPECT_EQ(SettingText(0.2f, '.'), "0.2");
  EXPECT_EQ(SettingText(1.0f, ','), "1");
  EXPECT_EQ(SettingText(0.0f, '.'), "0");
  EXPECT_EQ(SettingText(3276.7f, ','), "3276,7");
  EXPECT_EQ(SettingValue("0,2", ','), 0.2f);
  EXPECT_EQ(SettingValue("3276.7", '.'), 3276.7f);
  EXPECT_EQ(SettingValue("1", ','), 1.0f);
  EXPECT_EQ(SettingValue("abc", '.'), 0.0f);
  EXPECT_EQ(SettingValue("", '.'), 0.0f);
}

// Gives every test a folder of its own on disk and removes it with its contents afterwards, so a
// file made by one test cannot be found by the next.
class SceneFileSearch : public ::testing::Test {
 protected:
  void SetUp() override { dir = orvel::fakes::FreshTestFolder("saver_find_"); }
  void TearDown() override { fs::remove_all(dir); }
  void Touch(const char* name) { std::ofstream(dir / name) << "x"; }
  fs::path dir;
};

// The result carries the name as it is on disk, not the one asked for; on a case-sensitive file
// system the asked name would not open.
TEST_F(SceneFileSearch, LowerCaseExportIsFound) {
  Touch("basa.dll");
  auto f = FindFileNoCase(dir, "Basa.dll");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->filename(), "basa.dll");
}

// Both spellings match when case is ignored, and a folder is listed in no fixed order. The exact
// name must therefore be preferred, not whichever match comes first.
TEST_F(SceneFileSearch, ExactNameWins) {
  Touch("BASA.DLL");
  Touch("Basa.dll");
  auto f = FindFileNoCase(dir, "Basa.dll");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->filename(), "Basa.dll");
}

// Nothing found is an empty result, also for a folder that does not exist, where a plain directory
// walk would throw. A directory of the right name does not count, and the whole name must match,
// so "basa.dllx" is refused too.
TEST_F(SceneFileSearch, MissingFolderAndFoldersAreNotFiles) {
  EXPECT_FALSE(FindFileNoCase(dir, "Basa.dll"));
  fs::create_directory(dir / "basa.dll");
  EXPECT_FALSE(FindFileNoCase(dir, "Basa.dll"));
  EXPECT_FALSE(FindFileNoCase(dir / "nowhere", "Basa.dll"));
  Touch("basa.dllx");
  EXPECT_FALSE(FindFileNoCase(dir, "Basa.dll"));
}

// HideCursor brings the counter to -1 from either side, down from 5 or up from -3, and returns the
// old count. RestoreCursor needs that count to walk back; a start below zero stays hidden
// afterwards.
TEST(CursorCounter, HideThenRestoreEndsWhereItStarted) {
  for (int start : {0, -3, 2, -1, 5}) {
    CursorCounter c(start);
    const int16_t saved = HideCursor(c);
    EXPECT_EQ(saved, start);
    EXPECT_EQ(c.Count(), -1) << start;
    EXPECT_FALSE(c.Visible());
    RestoreCursor(c, saved);
    EXPECT_EQ(c.Count(), start);
    EXPECT_EQ(c.Visible(), start >= 0);
  }
}

// The callback tells of changes in visibility, not of steps. The counts run -1, -2, -1, 0, 1, and
// just the moves from 0 to -1 and from -1 to 0 are reported, hence two entries for five steps.
TEST(CursorCounter, StepsReturnTheNewCounterAndReportVisibility) {
  std::vector<bool> seen;
  CursorCounter c(0, [&](bool v) { seen.push_back(v); });
  EXPECT_EQ(c.Hide(), -1);
  EXPECT_EQ(c.Hide(), -2);
  EXPECT_EQ(c.Show(), -1);
  EXPECT_EQ(c.Show(), 0);
  EXPECT_EQ(c.Show(), 1);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(CursorCounter, HideFromZeroLeavesTheCursorHiddenOnceAndRestoreShowsIt) {
  std::vector<bool> seen;
  CursorCounter c(0, [&](bool v) { seen.push_back(v); });
  const int16_t saved = HideCursor(c);
  EXPECT_EQ(c.Count(), -1);
  EXPECT_FALSE(seen.empty());
  EXPECT_FALSE(seen.back());
  RestoreCursor(c, saved);
  EXPECT_TRUE(c.Visible());
  EXPECT_TRUE(seen.back());
}

// The scene beside the program first, then the editor's export in the user's data folder.
TEST_F(SceneFileSearch, BesideTheProgramThenTheUsersExport) {
  const fs::path program = dir / "program";
  const fs::path exported = dir / "data" / "orvel" / "ScreenSave";
  fs::create_directories(program);
  fs::create_directories(exported);
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may no longer hold once setenv changes
  // the variable below.
  const std::string previous = old ? old : "";
  const std::string data = (dir / "data").string();
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);

  EXPECT_FALSE(FindSceneFile(program));
  std::ofstream(exported / "basa.dll") << "x";
  EXPECT_EQ(FindSceneFile(program), exported / "basa.dll");
  // The export is still in place here, so this finds the program's own file by order of search and
  // not for want of another.
  std::ofstream(program / "Basa.dll") << "x";
  EXPECT_EQ(FindSceneFile(program), program / "Basa.dll");
  ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

// The X screen saver options: which window, and what is not ours.
TEST(XRunOptions, WindowSceneSpeedAndAxes) {
  using orvel::saver::ParseWindowId;
  using orvel::saver::ParseXRunOptions;
  using Words = std::vector<std::string>;

  // The window is taken from -window-id first, then from the variable, and -root alone leaves it
  // 0. Ids may be decimal or hexadecimal: "0x2a" and "42" both give 42.
  struct Case {
    Words words;
    const char* variable;
    unsigned long window;
    const char* name;  // as given, for messages
  } ok[] = {
      {{"-root"}, nullptr, 0, ""},
      {{"--root"}, nullptr, 0, ""},
      {{"-root"}, "0x2a", 42, "0x2a"},
      {{}, "42", 42, "42"},
      {{"-window-id", "0x1c00007"}, nullptr, 0x1c00007, "0x1c00007"},
      {{"-window-id", "0X1C00007"}, nullptr, 0x1c00007, "0X1C00007"},
      {{"--window-id", "123"}, "0x99", 123, "123"},  // the option beats the variable
      {{"-root", "-window-id", "7"}, nullptr, 7, "7"},
  };
  for (const Case& c : ok) {
    // The result has two layers: the outer one says whether the words are X options at all, the
    // inner one holds either the options or an error text. Test the outer layer before opening the
    // inner one.
    const auto r = ParseXRunOptions(c.words, c.variable);
    ASSERT_TRUE(r && *r) << (r && !*r ? r->error() : "not ours");
    EXPECT_EQ(r->value().window, c.window);
    EXPECT_EQ(r->value().windowName, c.name);
  }

  // Axis letters may come in any order and case; "zX" fills the x and z places of the array and
  // leaves y at 0.
  const auto full =
      ParseXRunOptions({"-root", "-scene", "a b.3dx", "-speed", "2.5", "-axes", "zX"}, nullptr);
  ASSERT_TRUE(full && *full);
  EXPECT_EQ(full->value().scene, "a b.3dx");
  EXPECT_EQ(full->value().speed, 2.5f);
  EXPECT_EQ(full->value().axes, (std::array<float, 3>{1, 0, 1}));
  const auto bare = ParseXRunOptions({"-root"}, nullptr);
  EXPECT_FALSE(bare->value().scene || bare->value().speed || bare->value().axes ||
               bare->value().fps);
  // The host's stock form: every option with two dashes, the frame rate asked for.
  const auto stock = ParseXRunOptions({"--root", "--scene", "s.3dx", "--fps"}, "0x2a");
  ASSERT_TRUE(stock && *stock);
  EXPECT_TRUE(stock->value().fps);
  EXPECT_EQ(stock->value().scene, "s.3dx");
  EXPECT_EQ(stock->value().window, 42u);
  EXPECT_TRUE(ParseXRunOptions({"-root", "-fps"}, nullptr)->value().fps);

  // Not ours: no window named, or only the variable with words that are not options.
  for (const auto& [words, variable] : std::vector<std::pair<Words, const char*>>{
           {{}, nullptr}, {{"-axes", "x"}, nullptr}, {{"/p", "123"}, "0x10"}, {{"x"}, ""}})
    EXPECT_FALSE(ParseXRunOptions(words, variable)) << (words.empty() ? "" : words[0]);

  // Wrong: told, with the reason.
  struct Bad {
    // The message is searched for inside the error, so a short entry checks just its beginning.
    // "0x100000000" is one more than 32 bits can hold, and an explicit id of 0 is refused.
    Words words;
    const char* variable;
    const char* message;
  } bad[] = {
      {{"-window-id"}, nullptr, "-window-id needs a window id"},
      {{"-window-id", "0"}, nullptr, "bad window id \"0\""},
      {{"-window-id", "0x"}, nullptr, "bad window id"},
      {{"-window-id", "12z"}, nullptr, "bad window id"},
      {{"-window-id", "0x100000000"}, nullptr, "bad window id"},
      {{"-root", "-speed", "fast"}, nullptr, "bad speed \"fast\""},
      {{"-root", "-speed", "inf"}, nullptr, "bad speed"},
      {{"-root", "-axes", "xx"}, nullptr, "bad axes \"xx\""},
      {{"-root", "-axes", "w"}, nullptr, "bad axes"},
      {{"-root", "-scene"}, nullptr, "-scene needs a scene file"},
      {{"-root", "--bogus"}, nullptr, "unknown option \"--bogus\""},
      {{"-root"}, "junk", "bad XSCREENSAVER_WINDOW \"junk\""},
  };
  for (const Bad& c : bad) {
    const auto r = ParseXRunOptions(c.words, c.variable);
    // A faulty option still counts as ours: the outer layer is filled and the inner one carries
    // the reason, unlike the cases above that are left to other modes.
    ASSERT_TRUE(r) << c.message;
    ASSERT_FALSE(*r) << c.message;
    EXPECT_NE(r->error().find(c.message), std::string::npos) << r->error();
  }

  EXPECT_EQ(ParseWindowId("0XFF"), 255ul);
  EXPECT_EQ(ParseWindowId("4294967295"), 4294967295ul);
  // strtoul alone would take the minus sign and wrap the number round, so a sign has to be refused
  // separately.
  EXPECT_FALSE(ParseWindowId("-5"));
  EXPECT_FALSE(ParseWindowId(""));
}
