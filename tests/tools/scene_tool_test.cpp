// orvel-scene run as a program: dump, build, errors, exit codes and what it leaves on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scene/SceneCodec.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/Harness.h"
#include "tests/tools/RandomScene.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Wraps a string in single quotes for the shell. A single quote can't be escaped inside such
// quotes, so each one closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty string gives '', which still counts as an argument.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads the bytes unchanged, NULs and newlines included. A file that can't be opened gives an
// empty string and no error, so a missing output shows up as a failed comparison in the caller.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is closed when the function returns, so the bytes are
// there before the tool is started on the file.
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Turns encoded bytes into the string type ReadAll returns, so the two can be compared directly.
std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

using Outcome = orvel::testing::ProgramRun;

// Gives every test its own folder, in which inputs and outputs are named through P and the tool is
// run through Tool. The folder goes at the end with all that is in it, so a test needn't clean up
// after a failed assertion.
class SceneTool : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = orvel::fakes::FreshTestFolder("orvel-scene-test-"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes the path only; nothing is created, so tests also use it for files that must not exist.
  fs::path P(const std::string& name) const { return dir_ / name; }

  // Runs the tool with `args` (already quoted as needed); `redirect` may add shell redirections.
  Outcome Tool(const std::string& args, const std::string& redirect = "") const {
    // The program's path is quoted here but args goes to the shell as it is. That lets a test add
    // operators such as & and ;, and means each file name in args needs its own Quote.
    return orvel::testing::RunProgram(Quote(ORVEL_SCENE_EXE) + " " + args, dir_, redirect);
  }

  // Names in the test folder, to see that nothing (no temporary file) is left behind.
  std::vector<std::string> Listing() const {
    // Looks at this folder alone, not into subfolders. A directory iterator promises no order, so
    // the names are sorted before they are compared with a fixed list.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Round trip through both commands: encoded bytes are dumped to JSON, and building that JSON must
// give every byte back. The files are overwritten for the second seed, so the last comparison is
// against that seed's own bytes.
TEST_F(SceneTool, DumpThenBuildGivesTheSameBytes) {
  for (uint32_t seed : {7u, 8u}) {
    auto bytes = EncodeScene(testing::RandomScene(seed, /*withNaN=*/false));
    ASSERT_TRUE(bytes) << bytes.error();
    WriteAll(P("in.3dx"), AsString(bytes.value()));
    const Outcome dump = Tool("dump " + Quote(P("in.3dx")));
    ASSERT_EQ(dump.exit, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    WriteAll(P("scene.json"), dump.out);
    const Outcome build = Tool("build " + Quote(P("scene.json")) + " " + Quote(P("out.3dx")));
    ASSERT_EQ(build.exit, 0) << build.err;
    // Joining both streams checks in one go that a successful build prints nothing at all.
    EXPECT_EQ(build.out + build.err, "");
    EXPECT_EQ(ReadAll(P("out.3dx")), AsString(bytes.value())) << "seed " << seed;
  }
}

TEST_F(SceneTool, DumpReadsAFileWithoutPaddingOrWithTrailingBytes) {
  SceneRecord s;
  // -4.25 is exact in binary, so its decimal form in the dump is not subject to rounding. Slot 3
  // puts three zeros before it in the text searched for below.
  s.SphereTable.Radius[3] = -4.25f;
  const std::string full = AsString(EncodeScene(s).value());
  // All texts are empty here, so the fields end where the padding starts and the cut loses no
  // field. The long file has 500 bytes after the full record, which dump must ignore.
  WriteAll(P("short.3dx"), full.substr(0, kFieldBytesWithoutText));
  WriteAll(P("long.3dx"), full + std::string(500, '\x7F'));
  for (const char* name : {"short.3dx", "long.3dx"}) {
    const Outcome r = Tool(std::string("dump ") + Quote(P(name)));
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("\"Radius\": [0, 0, 0, -4.25, 0,"), std::string::npos);
  }
}

// The record's layout written out once more, field by field, to check offsets independently.
struct Layout {
  std::map<std::string, size_t> offset;  // "Table.Field" -> offset of slot 0
  // Offset just past the last field, where the record's padding starts.
  size_t end = 0;
};

// Walks the fields in stored order and adds up their sizes, without using the codec's own tables.
// textBytes is the total length of all texts; it moves every field stored after TextTable.Text,
// while the offsets up to that field stay the same.
Layout LayoutFor(size_t textBytes) {
  // Field lists in stored order; ":I" Integer, ":L" Long, ":T" text, others Single.
  // clang-format off
  const std::pair<const char*, const char*> tables[] = {
      {"SphereTable", "X Y Z ScaleX ScaleY ScaleZ Radius Red Green Blue AxisX AxisY AxisZ Angle Wire:I"},
      {"ConeTable", "ScaleX ScaleY ScaleZ X Y Z BaseRadius Height Red Green AxisX AxisY AxisZ Angle Blue Wire:I"},
      {"BoxTable", "ScaleX ScaleY ScaleZ X Y Z AxisX AxisY AxisZ Angle Width Height Depth Red Green Blue Wire:I"},
      {"CubeTable", "ScaleX ScaleY ScaleZ X Y Z Size AxisX AxisY AxisZ Angle Red Green Blue Wire:I"},
      {"TorusTable", "X Y Z ScaleX ScaleY ScaleZ InnerRadius OuterRadius Sides Red Green Blue Rings:L AxisX AxisY AxisZ Angle Wire:I"},
      {"TextTable", "X Y Z ScaleX ScaleY Text:T ScaleZ Height TextColor:L AxisX AxisY AxisZ Angle Wire:I"},
      {"CylinderTable", "ScaleX ScaleY ScaleZ X Y Z AxisX AxisY AxisZ Angle BaseRadius TopRadius Height Red Green Blue Wire:I"},
      {"IcosahedronTable", "ScaleX ScaleY ScaleZ X Y Z AxisX AxisY AxisZ Angle Size Red Green Blue Wire:I"},
      {"TetrahedronTable", "ScaleX ScaleY ScaleZ X Y Z Size AxisX AxisY AxisZ Angle Red Green Blue Wire:I"},
  };
  // clang-format on
  Layout l;
  size_t at = 3;  // after the signature
  for (const auto& [table, fields] : tables) {
    std::istringstream in(fields);
    for (std::string f; in >> f;) {
      // Singles and Longs both take 4 bytes, so ":L" needs no case of its own; only ":I" changes
      // the width.
      size_t width = 4;
      if (f.ends_with(":I")) width = 2;
      const bool text = f.ends_with(":T");
      // The type mark is cut off only after it has been read, so the map's keys are plain names
      // such as "TorusTable.Rings".
      if (f.find(':') != std::string::npos) f.resize(f.find(':'));
      l.offset[std::string(table) + "." + f] = at;
      // Each field holds 51 slots: 204 bytes for a Single or Long, 102 for an Integer. A text slot
      // has a 2-byte length before its characters, so 51 empty texts take 102 bytes and any
      // characters come on top.
      at += text ? 51 * 2 + textBytes : 51 * width;
    }
  }
  l.end = at;
  return l;
}

// Compares the built file with a record put together by hand from LayoutFor's offsets, so an
// encoder and decoder that share the same mistake can't hide it.
TEST_F(SceneTool, BuildPutsFixtureValuesAtTheirOffsets) {
  const Outcome r = Tool("build " + Quote(std::string(ORVEL_TOOLS_DATA) + "/fixture.json") + " " +
                         Quote(P("fixture.3dx")));
  ASSERT_EQ(r.exit, 0) << r.err;
  const std::string got = ReadAll(P("fixture.3dx"));

  const Layout l = LayoutFor(4);  // one text, "Text"
  // These numbers check LayoutFor itself. SphereTable.Y comes after the signature and one Single
  // field: 3 + 204 = 207. ConeTable.ScaleX comes after the whole SphereTable, 14 Singles and an
  // Integer: 3 + 14 * 204 + 102 = 2961.
  EXPECT_EQ(l.offset.at("SphereTable.Y"), 207u);
  EXPECT_EQ(l.offset.at("ConeTable.ScaleX"), 2961u);
  EXPECT_EQ(l.offset.at("TorusTable.Rings"), 14895u);
  EXPECT_EQ(l.offset.at("TextTable.Text"), 17037u);
  // The first field moved by the text: 17037 + 51 * 2 length bytes + 4 characters = 17143.
  EXPECT_EQ(l.offset.at("TextTable.ScaleZ"), 17143u);
  EXPECT_EQ(l.offset.at("TextTable.TextColor"), 17551u);
  EXPECT_EQ(l.offset.at("TetrahedronTable.Wire"), 27853u);
  EXPECT_EQ(l.end, 27955u);

  // Starts as all zeros, so the comparison below also demands zero in every slot the test doesn't
  // set and in the 98 bytes of padding from 27955 to 28053.
  std::string want(28053, '\0');
  // Writes raw bytes, lowest first, at a slot of a field. slot * width holds for fields of fixed
  // width; text slots vary in length, so the text is put at slot 0 only, with its length bytes
  // spelled out.
  auto put = [&](const std::string& field, int slot, int width, std::initializer_list<int> b) {
    size_t at = l.offset.at(field) + static_cast<size_t>(slot * width);
    for (int v : b) want[at++] = static_cast<char>(v);
  };
  want.replace(0, 3, "ZVN");
  // clang-format off
  put("SphereTable.Y", 0, 4, {0x00, 0x00, 0xC0, 0x3F});       // 1.5
  // Slot 50 is the last one, so this also checks where the field ends; the value is the lowest a
  // 16-bit Integer can hold.
  put("SphereTable.Wire", 50, 2, {0x00, 0x80});               // -32768
  put("ConeTable.ScaleX", 0, 4, {0x00, 0x00, 0x00, 0xC0});    // -2
  put("TorusTable.Rings", 1, 4, {0x00, 0x00, 0x00, 0x80});    // -2147483648
  put("TextTable.Text", 0, 1, {0x04, 0x00, 'T', 'e', 'x', 't'});
  put("TextTable.ScaleZ", 0, 4, {0x00, 0x00, 0x80, 0x3E});    // 0.25
  put("TextTable.TextColor", 1, 4, {0xFF, 0xFF, 0xFF, 0x00});  // 16777215
  put("TetrahedronTable.Wire", 50, 2, {0xFF, 0x7F});           // 32767
  // clang-format on
  ASSERT_EQ(got.size(), want.size());
  // Going byte by byte, with an assertion that stops at the first difference, names the offset,
  // which can be looked up in the layout. Comparing whole strings would not.
  for (size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(got[i]), static_cast<uint8_t>(want[i])) << "offset " << i;
}

TEST_F(SceneTool, BuildReplacesTheWholeFileAndReadsStandardInput) {
  // 30000 bytes is longer than the 28053-byte record, so a build that wrote over the start without
  // cutting the file would leave a tail and fail the size check.
  WriteAll(P("old.3dx"), std::string(30000, 'x'));
  const Outcome r = Tool("build - " + Quote(P("old.3dx")),
                         "<" + Quote(std::string(ORVEL_TOOLS_DATA) + "/fixture.json"));
  ASSERT_EQ(r.exit, 0) << r.err;
  const std::string got = ReadAll(P("old.3dx"));
  EXPECT_EQ(got.size(), kRecordSize);
  EXPECT_EQ(got.substr(0, 3), "ZVN");
  // The replaced file must be alone in the folder: no temporary file may stay behind.
  EXPECT_EQ(Listing(), std::vector<std::string>{"old.3dx"});
}

// JSON array of first followed by emptyAfter empty strings, 51 values by default. first is pasted
// in as JSON and may hold several values: with two of them, 49 empty ones make up the 51.
std::string Texts(const std::string& first, int emptyAfter = 50) {
  std::string s = "[" + first;
  for (int i = 0; i < emptyAfter; ++i) s += ",\"\"";
  return s + "]";
}

// JSON array of count values: first, then zeros. A count of 50 or 52 gives an array one short or
// one too long.
std::string Values(const std::string& first, int count = 51) {
  std::string s = "[" + first;
  for (int i = 1; i < count; ++i) s += ",0";
  return s + "]";
}

TEST_F(SceneTool, BadJsonIsRefusedWithOneLineAndNothingWritten) {
  // 51 letters that take one byte each in Windows-1251 but two in UTF-8. The text limit is thus
  // tested in stored bytes: 51 + 52 = 103 is one too many.
  const std::string cyr51 = [] {
    std::string s;
    for (int i = 0; i < 51; ++i) s += "Ж";
    return s;
  }();
  // The token the parser quotes is cut at 40 characters ("invalid JSON" stands for its
  // "parse error").
  const std::string kLongTokenStart =
      "invalid JSON at line 1, column 1016: syntax error while parsing value - invalid string: "
      "ill-formed UTF-8 byte; last read: '\"";
  struct Case {
    const char* name;
    std::string json;
    // The exact text expected between the "orvel-scene: " prefix and the closing newline.
    std::string message;
  } cases[] = {
      {"empty", "",
       "invalid JSON at line 1, column 1: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {"unclosed", R"({"SphereTable": {)",
       "invalid JSON at line 1, column 18: syntax error while parsing object key - unexpected end "
       "of input; expected string literal"},
      {"trailing", "{} x",
       "invalid JSON at line 1, column 4: syntax error while parsing value - invalid literal; last "
       "read: '{} x'; expected end of input"},
      {"top array", "[]", "expected a JSON object at the top level, got an array"},
      {"top number", "5", "expected a JSON object at the top level, got a number"},
      {"unknown table", R"({"Sphere": {}})", R"(unknown table "Sphere")"},
      {"unknown field", R"({"SphereTable": {"Size": []}})", R"(SphereTable: unknown field "Size")"},
      {"repeated table", R"({"CubeTable": {}, "CubeTable": {}})", "CubeTable appears twice"},
      {"repeated field", R"({"CubeTable": {"X": )" + Values("0") + R"(, "X": []}})",
       "CubeTable.X appears twice"},
      {"table not object", R"({"ConeTable": 5})", "ConeTable: expected an object, got a number"},
      {"field not array", R"({"ConeTable": {"X": {}}})",
       "ConeTable.X: expected an array of 51 values, got an object"},
      {"50 values", R"({"SphereTable": {"Radius": )" + Values("1", 50) + "}}",
       "SphereTable.Radius: expected 51 values, got 50"},
      {"52 values", R"({"SphereTable": {"Radius": )" + Values("1", 52) + "}}",
       "SphereTable.Radius: expected 51 values, got more"},
      // The 52nd value ends the reading: what follows it is never looked at.
      {"52 values then junk",
       R"({"SphereTable": {"Radius": [)" +
           [] {
             // The comma after each value ends the 52nd number too, so the control byte that
             // follows would be a JSON error of its own if the reader got that far.
             std::string v;
             for (int i = 0; i < 52; ++i) v += "1,";
             return v;
           }() +
           "\x01 @@@",
       "SphereTable.Radius: expected 51 values, got more"},
      {"long key", R"({")" + std::string(100, 'K') + R"(": {}})",
       R"(unknown table ")" + std::string(40, 'K') + R"(...")"},
      {"long number", R"({"SphereTable": {"Wire": [1.)" + std::string(100, '5') + "]}}",
       "SphereTable.Wire[0]: expected a whole number, got 1." + std::string(38, '5') + "..."},
      {"no values", R"({"SphereTable": {"Radius": []}})",
       "SphereTable.Radius: expected 51 values, got 0"},
      {"string single", R"({"SphereTable": {"X": [0,0,0,"abc"]}})",
       R"(SphereTable.X[3]: expected a number, got the string "abc")"},
      {"bool single", R"({"SphereTable": {"X": [true]}})",
       "SphereTable.X[0]: expected a number, got a boolean"},
      {"null single", R"({"SphereTable": {"X": [null]}})",
       "SphereTable.X[0]: expected a number, got null"},
      {"nested array", R"({"SphereTable": {"X": [[1]]}})",
       "SphereTable.X[0]: expected a number, got an array"},
      {"single too big", R"({"BoxTable": {"Depth": [1e39]}})",
       "BoxTable.Depth[0]: 1e39 is out of range for a Single"},
      {"single too small", R"({"BoxTable": {"Depth": [0, -3.5e38]}})",
       "BoxTable.Depth[1]: -3.5e38 is out of range for a Single"},
      {"double overflow", R"({"BoxTable": {"Depth": [1e400]}})",
       "BoxTable.Depth[0]: 1e400 is out of range for a Single"},
      {"integer high", R"({"SphereTable": {"Wire": [32768]}})",
       "SphereTable.Wire[0]: 32768 is out of range for an Integer (-32768..32767)"},
      {"integer low", R"({"SphereTable": {"Wire": [-32769]}})",
       "SphereTable.Wire[0]: -32769 is out of range for an Integer (-32768..32767)"},
      {"long high", R"({"TorusTable": {"Rings": [2147483648]}})",
       "TorusTable.Rings[0]: 2147483648 is out of range for a Long (-2147483648..2147483647)"},
      {"long low", R"({"TextTable": {"TextColor": [-2147483649]}})",
       "TextTable.TextColor[0]: -2147483649 is out of range for a Long (-2147483648..2147483647)"},
      {"long huge", R"({"TorusTable": {"Rings": [18446744073709551616]}})",
       "TorusTable.Rings[0]: expected a whole number, got 18446744073709551616"},
      {"integer fraction", R"({"SphereTable": {"Wire": [1.5]}})",
       "SphereTable.Wire[0]: expected a whole number, got 1.5"},
      {"integer as float", R"({"SphereTable": {"Wire": [1.0]}})",
       "SphereTable.Wire[0]: expected a whole number, got 1.0"},
      {"integer string", R"({"SphereTable": {"Wire": ["1"]}})",
       "SphereTable.Wire[0]: expected a whole number, got a string"},
      {"text number", R"({"TextTable": {"Text": [5]}})",
       "TextTable.Text[0]: expected a string, got a number"},
      {"text outside cp1251", R"({"TextTable": {"Text": ["ab字"]}})",
       "TextTable.Text[0]: U+5B57 has no Windows-1251 byte"},
      // 51 Cyrillic letters and 52 Latin ones: 103 bytes in Windows-1251 (154 in UTF-8).
      {"texts 103 bytes",
       R"({"TextTable": {"Text": )" +
           Texts("\"" + cyr51 + "\",\"" + std::string(52, 'q') + "\"", 49) + "}}",
       "TextTable.Text: texts take 103 bytes, at most 102 fit"},
      {"signature short", R"({"Signature": "ZV"})", "Signature: expected 3 characters, got 2"},
      {"signature long", R"({"Signature": "ZVNN"})", "Signature: expected 3 characters, got 4"},
      {"signature number", R"({"Signature": 1})", "Signature: expected a string, got a number"},
      {"signature outside cp1251", R"({"Signature": "Z😀N"})",
       "Signature: U+1F600 has no Windows-1251 byte"},
      {"control character", "{\"Signature\": \"Z\nN\"}",
       "invalid JSON at line 2, column 0: syntax error while parsing value - invalid string: "
       "control character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"Z<U+000A>'"},
      {"long token", "{\"Signature\": \"" + std::string(1000, 'a') + "\xFF\"}",
       kLongTokenStart + std::string(39, 'a') + "...'"},
      {"bad utf-8", "{\"Signature\": \"Z\xFFN\"}",
       "invalid JSON at line 1, column 17: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"Z<FF>'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(P("in.json"), c.json);
    // Each case is built twice: to a name that doesn't exist, which must not appear, and over an
    // existing file, which must keep its contents. Both must give the same message.
    const Outcome fresh = Tool("build " + Quote(P("in.json")) + " " + Quote(P("new.3dx")));
    EXPECT_EQ(fresh.exit, 1);
    EXPECT_EQ(fresh.err, "orvel-scene: " + c.message + "\n");
    EXPECT_EQ(fresh.out, "");
    EXPECT_FALSE(fs::exists(P("new.3dx")));

    WriteAll(P("keep.3dx"), "old contents");
    const Outcome over = Tool("build " + Quote(P("in.json")) + " " + Quote(P("keep.3dx")));
    EXPECT_EQ(over.exit, 1);
    EXPECT_EQ(over.err, fresh.err);
    EXPECT_EQ(ReadAll(P("keep.3dx")), "old contents");
    // Checked in every round, so a temporary file left by one case is reported under that case's
    // name.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.json", "keep.3dx"}));
  }
}

TEST_F(SceneTool, DumpOfSomethingThatIsNotASceneFails) {
  SceneRecord s;
  std::string good = AsString(EncodeScene(s).value());
  std::string negative = good;
  // The bytes at 17037 and 17038 are slot 0's length in TextTable.Text. Every field before it has
  // a fixed size, so this offset holds whatever the texts are.
  negative[17037] = '\xFF';  // slot 0's text length: -1
  negative[17038] = '\xFF';
  std::string pastEnd = good;
  // 0x2000 is 8192. The text alone would end at 17039 + 8192 = 25231, still inside the record, but
  // it pushes the later fields along: with the other texts empty they would end at 27951 + 8192 =
  // 36143, beyond 28053.
  pastEnd[17037] = '\x00';  // 0x2000 bytes: runs past the record
  pastEnd[17038] = '\x20';
  WriteAll(P("empty.3dx"), "");
  WriteAll(P("short.3dx"), good.substr(0, 1000));
  WriteAll(P("negative.3dx"), negative);
  WriteAll(P("past.3dx"), pastEnd);
  for (const char* name : {"missing.3dx", "empty.3dx", "short.3dx", "negative.3dx", "past.3dx"}) {
    SCOPED_TRACE(name);
    const Outcome r = Tool(std::string("dump ") + Quote(P(name)));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    const std::string prefix = "orvel-scene: " + P(name).string() + ": ";
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix);
    // More than the prefix and a newline, so there must be some reason given after the file name.
    EXPECT_GT(r.err.size(), prefix.size() + 1);
    // The first newline must be the last character. On empty output both sides would wrap to the
    // same huge value and match, so the prefix check above is needed too.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // one line
  }
  EXPECT_EQ(Tool("dump " + Quote(P("missing.3dx"))).err,
            "orvel-scene: " + P("missing.3dx").string() + ": No such file or directory\n");
}

// Covers no command, an unknown one, and too few or too many arguments for each command. "Dump x"
// shows that command names are case-sensitive. The files named don't exist, yet the exit code must
// be 2 and not the 1 of bad input.
TEST_F(SceneTool, UsageErrorsExitWithTwo) {
  for (const char* args :
       {"", "frobnicate", "dump", "dump a b", "build a", "build a b c", "Dump x"}) {
    SCOPED_TRACE(args);
    const Outcome r = Tool(args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    // A search from the back limited to position 0 can match only at the start, so this is a
    // "starts with" test.
    EXPECT_EQ(r.err.rfind("orvel-scene: ", 0), 0u);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
  }
  EXPECT_EQ(Tool("frobnicate").err,
            "orvel-scene: unknown command \"frobnicate\" (see \"orvel-scene --help\")\n");
}

TEST_F(SceneTool, HelpDocumentsCommandsAndExitCodes) {
  for (const char* flag : {"--help", "-h"}) {
    const Outcome r = Tool(flag);
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.err, "");
    // Looks for key phrases, not the whole text, so the help can be reworded as long as the
    // commands, the special number forms, the record size and the four exit codes stay in it.
    for (const char* needle :
         {"dump FILE", "build JSON OUT", "\"NaN\"", "-0.0", "28053", "0  success", "1  bad input",
          "2  usage error", "3  an output cannot be written"})
      EXPECT_NE(r.out.find(needle), std::string::npos) << needle;
  }
}

TEST_F(SceneTool, VersionIsTheToolsNameAndVersion) {
  const Outcome r = Tool("--version");
  EXPECT_EQ(r.exit, 0);
  // ORVEL_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(r.out, "orvel-scene " ORVEL_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

// "help COMMAND" prints exactly what "COMMAND --help" does, for every command; "help" alone
// is the tool's help; a command it does not know is a usage error.
TEST_F(SceneTool, HelpCommandIsCommandDashDashHelp) {
  for (const char* command : {"dump", "build", "render", "thumbnail", "turntable", "export"}) {
    SCOPED_TRACE(command);
    const Outcome viaHelp = Tool(std::string("help ") + command);
    const Outcome direct = Tool(std::string(command) + " --help");
    EXPECT_EQ(viaHelp.exit, 0);
    EXPECT_EQ(viaHelp.err, "");
    // Equal outputs alone would also pass if both were the general help or empty; the command's
    // own usage must be in the text.
    EXPECT_NE(viaHelp.out.find(std::string("orvel-scene ") + command), std::string::npos)
        << viaHelp.out;
    EXPECT_EQ(viaHelp.out, direct.out);
    EXPECT_EQ(viaHelp.exit, direct.exit);
  }
  EXPECT_EQ(Tool("help").out, Tool("--help").out);
  const Outcome unknown = Tool("help frobnicate");
  EXPECT_EQ(unknown.exit, 2);
  EXPECT_EQ(unknown.err,
            "orvel-scene: unknown command \"frobnicate\" (see \"orvel-scene --help\")\n");
  EXPECT_EQ(Tool("help dump build").exit, 2);
}

TEST_F(SceneTool, WriteFailuresExitWithThree) {
  // Already quoted here, so it goes into the commands below without another Quote.
  const std::string fixture = Quote(std::string(ORVEL_TOOLS_DATA) + "/fixture.json");
  const Outcome noFolder = Tool("build " + fixture + " " + Quote(P("none/out.3dx")));
  EXPECT_EQ(noFolder.exit, 3);
  EXPECT_EQ(noFolder.err, "orvel-scene: cannot write \"" + P("none/out.3dx").string() +
                              "\": No such file or directory\n");

  fs::create_directory(P("folder"));
  const Outcome folder = Tool("build " + fixture + " " + Quote(P("folder")));
  EXPECT_EQ(folder.exit, 3);
  EXPECT_EQ(folder.err,
            "orvel-scene: cannot write \"" + P("folder").string() + "\": Is a directory\n");

  // The bare '' passes an empty argument. Without it the shell would drop the argument and build
  // would see one name only, which is a usage error with exit 2.
  const Outcome noName = Tool("build " + fixture + " ''");
  EXPECT_EQ(noName.exit, 3);
  EXPECT_EQ(noName.err, "orvel-scene: cannot write \"\": no file name\n");
  EXPECT_TRUE(fs::is_directory(P("folder")));

  // Writes to /dev/full fail with "no space left", which tests a failing standard output without
  // filling a disk. Where the device doesn't exist this part is skipped.
  if (fs::exists("/dev/full")) {
    WriteAll(P("s.3dx"), AsString(EncodeScene(SceneRecord{}).value()));
    // The same dump with a working output, to show that the failure below comes from the output
    // and not from the scene file.
    const Outcome full = Tool("dump " + Quote(P("s.3dx")));
    const Outcome r = [&] {
      const std::string cmd = Quote(ORVEL_SCENE_EXE) + " dump " + Quote(P("s.3dx")) +
                              " >/dev/full 2>" + Quote(P("err").string());
      const int status = std::system(cmd.c_str());
      Outcome x;
      // A program ended by a signal has no exit code; -1 keeps a crash from being taken for one of
      // the tool's own codes.
      x.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      x.err = ReadAll(P("err"));
      return x;
    }();
    EXPECT_EQ(full.exit, 0);
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err, "orvel-scene: standard output: No space left on device\n");
  }
}

TEST_F(SceneTool, BuildKeepsThePermissionsOfAnExistingFile) {
  WriteAll(P("p.3dx"), "x");
  // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so permissions
  // reset by the build would be noticed.
  fs::permissions(P("p.3dx"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const Outcome r = Tool("build " + Quote(std::string(ORVEL_TOOLS_DATA) + "/fixture.json") + " " +
                         Quote(P("p.3dx")));
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(fs::status(P("p.3dx")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::file_size(P("p.3dx")), kRecordSize);
}

// Where build's output lands: through links, into devices and pipes, never half-way.
TEST_F(SceneTool, BuildOutputsReachTheirFileWholeOrNotAtAll) {
  const std::string fixture = Quote(std::string(ORVEL_TOOLS_DATA) + "/fixture.json");
  const Outcome reference = Tool("build " + fixture + " " + Quote(P("ref.3dx")));
  ASSERT_EQ(reference.exit, 0) << reference.err;
  const std::string record = ReadAll(P("ref.3dx"));
  // Removed once its bytes are in memory; the outputs below are all compared with this one record.
  fs::remove(P("ref.3dx"));

  // A link, dangling or not, keeps pointing where it did; its file gets the record.
  fs::create_directories(P("real"));
  WriteAll(P("real/old.3dx"), "old");
  // A relative target is resolved from the folder the link is in, so both links point into "real".
  // none.3dx doesn't exist yet, and the build through the link has to create it.
  fs::create_symlink("real/old.3dx", P("link.3dx"));
  fs::create_symlink("real/none.3dx", P("dangling.3dx"));
  for (const char* link : {"link.3dx", "dangling.3dx"}) {
    SCOPED_TRACE(link);
    const Outcome r = Tool("build " + fixture + " " + Quote(P(link)));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(P(link)));
    // canonical follows the link to its file and throws if that is missing, so the dangling link
    // must have a target by now.
    EXPECT_EQ(ReadAll(fs::canonical(P(link))), record);
  }
  // Read again by their real names, to show that the record went into the original targets and not
  // to some other place the links lead to.
  EXPECT_EQ(ReadAll(P("real/old.3dx")), record);
  EXPECT_EQ(ReadAll(P("real/none.3dx")), record);

  // Standard output by name and a named pipe are written into.
  const Outcome toStdout = Tool("build " + fixture + " /dev/stdout");
  ASSERT_EQ(toStdout.exit, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, record);
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
  // Opening a named pipe for writing waits until someone opens it for reading, so build runs in
  // the background while cat reads. The final wait holds the shell until build has ended too.
  const Outcome toPipe = Tool("build " + fixture + " " + Quote(P("pipe")) + " & cat " +
                              Quote(P("pipe")) + " >" + Quote(P("from-pipe")) + "; wait");
  EXPECT_EQ(ReadAll(P("from-pipe")), record);
  // The pipe must still be a pipe: a build that renamed a finished file over the name would have
  // turned it into a regular file.
  EXPECT_EQ(fs::status(P("pipe")).type(), fs::file_type::fifo);

  // A file or folder that cannot be written, and a full disk, leave the old file.
  WriteAll(P("keep.3dx"), "old contents");
  {
    // The lock lasts to the end of this block. The message is made from the error number the lock
    // reports, so the test isn't tied to one particular reason for refusal.
    fakes::Unwritable locked(P("keep.3dx"));
    ASSERT_TRUE(locked.ok);
    const Outcome r = Tool("build " + fixture + " " + Quote(P("keep.3dx")));
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err, "orvel-scene: cannot write \"" + P("keep.3dx").string() +
                         "\": " + std::generic_category().message(locked.Errno()) + "\n");
  }
  EXPECT_EQ(ReadAll(P("keep.3dx")), "old contents");
  fs::create_directories(P("sub"));
  WriteAll(P("sub/keep.3dx"), "old contents");
  {
    // Here the folder is locked and not the file. Build must fail with exit 3 even though the file
    // in it already exists, and must leave neither a changed file nor an extra one.
    fakes::Unwritable locked(P("sub"));
    ASSERT_TRUE(locked.ok);
    EXPECT_EQ(Tool("build " + fixture + " " + Quote(P("sub/keep.3dx"))).exit, 3);
  }
  EXPECT_EQ(ReadAll(P("sub/keep.3dx")), "old contents");
  EXPECT_EQ(fakes::Listing(P("sub")), std::vector<std::string>{"keep.3dx"});
  {
    fakes::SmallDisk disk(P("disk"), 64);
    // Where the small disk can't be set up, this part is skipped without a failure.
    if (disk.ok) {
      WriteAll(P("disk/keep.3dx"), "old contents");
      // The old file is written before the space is used up. A build that emptied it first would
      // then have no room for the record and would lose the old contents.
      disk.Fill(4096);
      const Outcome r = Tool("build " + fixture + " " + Quote(P("disk/keep.3dx")));
      EXPECT_EQ(r.exit, 3);
      EXPECT_EQ(r.err, "orvel-scene: cannot write \"" + P("disk/keep.3dx").string() +
                           "\": " + std::generic_category().message(ENOSPC) + "\n");
      EXPECT_EQ(ReadAll(P("disk/keep.3dx")), "old contents");
      // Besides the filler only the old file may remain, so a partly written temporary file has to
      // be removed when the disk is full.
      EXPECT_EQ(fakes::Listing(P("disk")), (std::vector<std::string>{"filler", "keep.3dx"}));
    }
  }
}

}  // namespace
// An endless input to build stops at the input limit with a message and exit 1, and no
// output; the memory the tool may take is capped so that a tool without the limit fails
// quickly instead of filling the machine.
TEST_F(SceneTool, BuildStopsAnEndlessInputAtItsLimit) {
  const std::string exe = Quote(ORVEL_SCENE_EXE), out = Quote(P("out.3dx").string());
  const std::string err = Quote(P("err").string());
  const struct {
    const char* what;
    std::string cmd;
  } cases[] = {
      {"/dev/zero by name", exe + " build /dev/zero " + out},
      {"standard input from /dev/zero", exe + " build - " + out + " </dev/zero"},
      {"an endless pipe", "yes '{\"Signature\": ' | " + exe + " build - " + out},
  };
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves far more address space than the cap leaves; the tool
  // stops at its own limit all the same.
  const std::string cap;
#else
  // ulimit -v counts in KiB, so this is 4 GiB of address space, far above the 64 MB input limit
  // the tool should stop at. It is set inside the shell started below and passes on to the
  // programs that shell runs, not to the test itself.
  const std::string cap = "ulimit -v 4194304; ";
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In the pipe case the redirection belongs to the last program, so the file gets the tool's
    // errors and not those of yes.
    const std::string cmd = cap + c.cmd + " 2>" + err;
    // The command already contains quoted parts; Quote escapes them once more so that the inner
    // shell gets them intact.
    const int status = std::system(("sh -c " + Quote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A pipeline's status is that of its last program, so the pipe case also checks the tool's own
    // exit code. When the tool stops reading, yes is ended by its next write.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadAll(P("err")).find("more than 64 MB of JSON"), std::string::npos)
        << ReadAll(P("err"));
    EXPECT_FALSE(fs::exists(P("out.3dx")));
  }
}

}  // namespace orvel
