// The JSON form of the scene record: shape, exact round trips and the reader's rules.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "scene/SceneCodec.h"
#include "tests/tools/RandomScene.h"
#include "tools/SceneJson.h"

namespace orvel {
namespace {

// A failed encoding is recorded by EXPECT and then returns no bytes. Two failures would compare
// equal in the caller, but the test has already failed by then.
std::vector<uint8_t> Encode(const SceneRecord& s) {
  auto bytes = EncodeScene(s);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? bytes.value() : std::vector<uint8_t>{};
}

// As with Encode, a refused text fails the test and yields an empty record, so the caller's later
// checks may fail as well.
SceneRecord FromJson(const std::string& text) {
  auto r = SceneFromJson(text);
  EXPECT_TRUE(r) << r.error();
  return r ? r.value() : SceneRecord{};
}

// Gives n zeros without brackets, so Zeros(3) is "0,0,0". Callers put one value of their own
// before Zeros(50) to reach the 51 that a field must have.
std::string Zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
  return s;
}

// The float fields of both records, pairwise.
template <class F>
void ForEachFloatPair(const SceneRecord& a, const SceneRecord& b, F&& f) {
  // Both records are flattened in visiting order, so index i means the same table, field and slot
  // in each. Fields of other types are dropped at compile time.
  std::vector<float> fa, fb;
  auto collect = [](const SceneRecord& s, std::vector<float>& out) {
    SceneRecord::VisitTables(s, [&](const char*, const auto& table) {
      using Table = std::remove_cvref_t<decltype(table)>;
      Table::Visit(table, [&](const char*, const auto& slots) {
        if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(slots)>::value_type,
                                     float>)
          out.insert(out.end(), slots.begin(), slots.end());
      });
    });
  };
  collect(a, fa);
  collect(b, fb);
  // ASSERT leaves only this helper, not the test that called it. Without equal sizes the loop
  // would read past the end of fb.
  ASSERT_EQ(fa.size(), fb.size());
  for (size_t i = 0; i < fa.size(); ++i) f(fa[i], fb[i]);
}

TEST(SceneJson, EveryFieldRoundTripsBitExactly) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const SceneRecord s = testing::RandomScene(seed, /*withNaN=*/false);
    const SceneRecord back = FromJson(SceneToJson(s));
    // Compares encoded bytes because == on floats takes -0.0 and 0.0 as equal, and a lost sign
    // would go unseen.
    EXPECT_EQ(Encode(back), Encode(s)) << "seed " << seed;
    EXPECT_EQ(back.TextTable.Text, s.TextTable.Text);
    EXPECT_EQ(back.Signature, s.Signature);
  }
}

TEST(SceneJson, RandomSinglesRoundTripAndNaNBecomesTheQuietNaN) {
  // About 6500 Singles a scene, NaN bit patterns included.
  int nans = 0;
  for (uint32_t seed = 100; seed < 400; ++seed) {
    const SceneRecord s = testing::RandomScene(seed, /*withNaN=*/true);
    const SceneRecord back = FromJson(SceneToJson(s));
    ForEachFloatPair(s, back, [&](float want, float got) {
      if (std::isnan(want)) {
        ++nans;
        // The JSON holds only the word "NaN", so the sign and payload of the original are lost,
        // and each NaN comes back as the same quiet NaN.
        EXPECT_EQ(std::bit_cast<uint32_t>(got),
                  std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()));
      } else {
        // ASSERT in a lambda returns from this one call only, so the remaining pairs are still
        // compared.
        ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
            << SingleToJson(want);
      }
    });
  }
  // Guards the branch above: if the random scenes held no NaN, its check would pass without having
  // run.
  EXPECT_GT(nans, 0);
}

TEST(SceneJson, SinglesAreShortestWithSpecialsSpelledOut) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0.0"},
      {1.5f, "1.5"},
      {0.1f, "0.1"},
      {-2.0f, "-2"},
      {1e-45f, "1e-45"},
      {3.4028235e38f, "3.4028235e+38"},
      {std::bit_cast<float>(0x15AE43FDu), "7.038531e-26"},
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
      {std::bit_cast<float>(0xFFC00001u), "\"NaN\""},
  };
  // Negative zero needs "-0.0" to keep its sign as a floating value, and the infinities and NaN
  // are quoted because JSON has no number for them. 0xFFC00001 is a NaN with its sign set and
  // still gives plain "NaN".
  for (const Case& c : cases) EXPECT_EQ(SingleToJson(c.v), c.text);
}

TEST(SceneJson, DumpListsEveryTableAndFieldInFileOrderOnePerLine) {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  s.SphereTable.Radius[0] = 2.5f;
  s.SphereTable.Wire[1] = -32768;
  s.TorusTable.Rings[50] = 2147483647;
  s.TextTable.Text[2] = "Дом";
  const std::string text = SceneToJson(s);

  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{");
  EXPECT_EQ(lines[1], "  \"Signature\": \"ZVN\",");
  EXPECT_EQ(lines[2], "  \"SphereTable\": {");
  // Built as one zero and fifty more, to make the 51 slots of a field. The dump puts a space after
  // each comma, unlike Zeros.
  std::string zeros = "0";
  for (int i = 1; i < 51; ++i) zeros += ", 0";
  EXPECT_EQ(lines[3], "    \"X\": [" + zeros + "],");
  EXPECT_EQ(lines.back(), "}");

  // Table and field names in the order the record visits them, each field on its own line.
  std::vector<std::string> expected;
  SceneRecord::VisitTables(s, [&](const char* table, const auto& t) {
    expected.push_back(std::string("  \"") + table + "\": {");
    using Table = std::remove_cvref_t<decltype(t)>;
    Table::Visit(t, [&](const char* field, const auto&) {
      expected.push_back(std::string("    \"") + field + "\": [");
    });
  });
  std::vector<std::string> seen;
  for (const std::string& line : lines) {
    // Indentation tells the lines apart: four spaces before the quote mark a field, two mark a
    // table. The Signature line is indented like a table, so it is left out by name.
    if (line.rfind("    \"", 0) == 0) {
      seen.push_back(line.substr(0, line.find('[') + 1));
      // The last character, or the one before a trailing comma, must be the closing bracket, so an
      // array cannot run on to another line.
      EXPECT_EQ(line.back() == ',' ? line[line.size() - 2] : line.back(), ']') << line;
    } else if (line.rfind("  \"", 0) == 0 && line.find("Signature") == std::string::npos) {
      seen.push_back(line);
    }
  }
  EXPECT_EQ(seen, expected);
  // Nine table lines and 142 field lines make 151. Both lists above depend on VisitTables, so a
  // field missing from it would be missing from both; these fixed numbers catch that.
  EXPECT_EQ(expected.size(), 9u + 15 + 16 + 17 + 15 + 18 + 14 + 17 + 15 + 15);

  EXPECT_NE(text.find("\"Radius\": [2.5, 0,"), std::string::npos);
  EXPECT_NE(text.find("\"Wire\": [0, -32768, 0,"), std::string::npos);
  // The bracket right after the number shows that slot 50 is the last one written.
  EXPECT_NE(text.find(", 2147483647]"), std::string::npos);
  EXPECT_NE(text.find("\"Text\": [\"\", \"\", \"Дом\", \"\","), std::string::npos);
}

TEST(SceneJson, SignatureIsDecodedFromAndEncodedToWindows1251) {
  SceneRecord s;
  s.Signature = {'\xC0', '\xC1', '\xE2'};
  const std::string text = SceneToJson(s);
  // In Windows-1251 the bytes C0, C1 and E2 are the letters А, Б and в, each of which takes two
  // bytes in the UTF-8 JSON.
  EXPECT_NE(text.find("\"Signature\": \"АБв\""), std::string::npos);
  EXPECT_EQ(FromJson(text).Signature, s.Signature);

  // Control bytes survive as escapes.
  s.Signature = {'\0', '\x01', ' '};
  EXPECT_EQ(FromJson(SceneToJson(s)).Signature, s.Signature);
}

TEST(SceneJson, LeftOutMeansZeroInAnyOrder) {
  const SceneRecord empty = FromJson("{}");
  EXPECT_EQ(empty, SceneRecord{});
  EXPECT_EQ(empty.Signature, (std::array<char, 3>{0, 0, 0}));

  std::string emptyTexts;
  for (int i = 0; i < 50; ++i) emptyTexts += ",\"\"";
  // Puts TextTable before Signature and SphereTable, and Text before Height, the reverse of the
  // file's order. A field may be left out, but one that is given needs all 51 values.
  const SceneRecord s = FromJson(R"({"TextTable": {"Text": ["Ж")" + emptyTexts +
                                 R"(], "Height": [)" + Zeros(51) + R"(]},
      "Signature": "ABC", "SphereTable": {"Radius": [7,)" +
                                 Zeros(50) + "]}}");
  EXPECT_EQ(s.TextTable.Text[0], "Ж");
  EXPECT_EQ(s.SphereTable.Radius[0], 7.0f);
  EXPECT_EQ(s.SphereTable.X[0], 0.0f);
  EXPECT_EQ(s.Signature, (std::array<char, 3>{'A', 'B', 'C'}));
}

TEST(SceneJson, NumbersAcceptedForSingles) {
  // 18446744073709551615 is 2^64 - 1, and the nearest Single is 2^64. The 30-digit case is too big
  // for a 64-bit integer and is still read as a number.
  struct Case {
    const char* text;
    float want;
  } cases[] = {
      {"3", 3.0f},
      {"-7", -7.0f},
      {"16777217", 16777216.0f},  // integers round to the nearest Single
      {"18446744073709551615", 18446744073709551616.0f},
      {"123456789012345678901234567890", 1.2345679e29f},
      {"0.1", 0.1f},
      {"1e-50", 0.0f},  // below the smallest subnormal: zero
      {"3.40282356e38", 3.4028235e38f},
      {"\"Infinity\"", std::numeric_limits<float>::infinity()},
      {"\"-Infinity\"", -std::numeric_limits<float>::infinity()},
      // A decimal that lies just past the midpoint between two Singles: reading it as a double
      // first would land on the midpoint and round to the even neighbour instead.
      {"1.00000005960464477539062500000000001", std::bit_cast<float>(0x3F800001u)},
      // The one Single whose shortest text, read as a double and then narrowed, lands on
      // its neighbour (found by trying every finite Single).
      {"7.038531e-26", std::bit_cast<float>(0x15AE43FDu)},
  };
  for (const Case& c : cases) {
    const std::string json =
        std::string(R"({"ConeTable": {"Blue": [)") + c.text + "," + Zeros(50) + "]}}";
    const SceneRecord s = FromJson(json);
    // Compares bits, so a neighbouring Single or a zero with the wrong sign fails.
    EXPECT_EQ(std::bit_cast<uint32_t>(s.ConeTable.Blue[0]), std::bit_cast<uint32_t>(c.want))
        << c.text;
  }
  const SceneRecord neg = FromJson(R"({"ConeTable": {"Blue": [-1e-50,)" + Zeros(50) + "]}}");
  // A negative value too small for a Single becomes -0.0; comparing it with 0 would not show the
  // sign.
  EXPECT_TRUE(std::signbit(neg.ConeTable.Blue[0]));
  const SceneRecord nan = FromJson(R"({"ConeTable": {"Blue": ["NaN",)" + Zeros(50) + "]}}");
  EXPECT_TRUE(std::isnan(nan.ConeTable.Blue[0]));
}

TEST(SceneJson, TextLimitCountsWindows1251Bytes) {
  // 51 Cyrillic letters (102 bytes of UTF-8) plus 51 Latin ones: 102 bytes in the file.
  std::string texts = "[\"";
  for (int i = 0; i < 51; ++i) texts += "Я";
  texts += "\", \"";
  texts += std::string(51, 'x');
  texts += "\"";
  // Two texts and 49 empty ones fill the 51 slots.
  for (int i = 0; i < 49; ++i) texts += ", \"\"";
  const SceneRecord s = FromJson(R"({"TextTable": {"Text": )" + texts + "]}}");
  EXPECT_EQ(TextBytes(s), 102u);
  EXPECT_TRUE(EncodeScene(s));

  // Position 2 lies just after the opening bracket and quote, so the first text gets a 52nd
  // letter, and 52 + 51 makes 103.
  const auto over =
      SceneFromJson(R"({"TextTable": {"Text": )" + std::string(texts).insert(2, "Я") + "]}}");
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "TextTable.Text: texts take 103 bytes, at most 102 fit");
}

}  // namespace
}  // namespace orvel

// Texts are written whole, however long: only messages clip what they quote.
TEST(SceneJson, LongTextsRoundTripWhole) {
  orvel::SceneRecord s;
  // 61 and 41 characters, 102 bytes in the file, use up the whole text limit. Both are longer than
  // the 40 characters that messages quote.
  s.TextTable.Text[0] = std::string(60, 'x') + "Ж";
  s.TextTable.Text[1] = std::string(41, 'y');
  const std::string json = orvel::SceneToJson(s);
  EXPECT_NE(json.find("\"" + std::string(60, 'x') + "Ж\""), std::string::npos);
  auto back = orvel::SceneFromJson(json);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value().TextTable.Text[0], s.TextTable.Text[0]);
  EXPECT_EQ(back.value().TextTable.Text[1], s.TextTable.Text[1]);
}
