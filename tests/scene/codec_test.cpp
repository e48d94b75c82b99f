// The record's byte layout, its round trip and the decoder's refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string_view>
#include <type_traits>

#include "field_offsets.h"
#include "scene/SceneCodec.h"

using namespace orvel;

namespace {

// The mark of a field, by its table's and its own name: its place in kFieldOffsets, from 1.
// Marks go by name, not by the order of the visit, so a visit that swaps two fields
// writes each one's mark where the other belongs.
int MarkOf(std::string_view table, std::string_view field) {
  // Marks start at 1, which leaves 0 for a name the offset table lacks.
  int k = 1;
  for (const FieldOffset& f : kFieldOffsets) {
    if (table == f.table && field == f.field) return k;
    ++k;
  }
  // A non-fatal failure lets the visit go on, so one run reports each missing name. A fatal
  // assertion would not compile in a function that returns a value.
  ADD_FAILURE() << table << "." << field << " has no offset";
  return 0;
}

// Marks slot 0 and slot 50 of every field with a value unique to the field.
SceneRecord Marked() {
  SceneRecord s;
  SceneRecord::VisitTables(s, [&](std::string_view tableName, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [&](std::string_view field, auto& slots) {
      using T = typename std::remove_reference_t<decltype(slots)>::value_type;
      // Texts stay empty here, so each test decides by its own texts how far the later fields
      // move.
      if constexpr (!std::is_same_v<T, std::string>) {
        const int k = MarkOf(tableName, field);
        slots[0] = static_cast<T>(k);
        // Slot 50 is the last of 51, so a wrong slot width or count shows there even when slot 0
        // is right. The third entry of kFieldOffsets, for example, gets 3 and 1003.
        slots[50] = static_cast<T>(k + 1000);
      }
    });
  });
  return s;
}

// Copies the bytes instead of casting the pointer, because fields may start at odd offsets such as
// 17037. The caller must keep off + sizeof(T) within the buffer.
template <class T>
T At(const std::vector<uint8_t>& b, size_t off) {
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);  // the test machine is little-endian
  return v;
}

// The type is chosen by field name and must match the record's. An integer mark of 3 read as a
// float would be a tiny fraction and come out as 0.
long ValueAt(const std::vector<uint8_t>& b, const FieldOffset& f, size_t off) {
  if (std::string_view(f.field) == "Wire") return At<int16_t>(b, off);
  if (std::string_view(f.field) == "Rings" || std::string_view(f.field) == "TextColor")
    return At<int32_t>(b, off);
  return static_cast<long>(At<float>(b, off));
}

// Expects a record from Marked(), with textBytes equal to the encoded length of its texts. The
// size is asserted first because the reads below have no bounds check.
void CheckOffsets(const SceneRecord& s, size_t textBytes) {
  auto bytes = EncodeScene(s);
  ASSERT_TRUE(bytes) << bytes.error();
  ASSERT_EQ(bytes.value().size(), kRecordSize);
  for (const auto& f : kFieldOffsets) {
    const int k = MarkOf(f.table, f.field);
    const size_t off = static_cast<size_t>(f.offset) + (f.shifted ? textBytes : 0);
    // Slot 50 starts 50 widths after slot 0: 100 bytes on for Wire, 200 for the others.
    const size_t width = std::string_view(f.field) == "Wire" ? 2 : 4;
    EXPECT_EQ(ValueAt(bytes.value(), f, off), k) << f.table << "." << f.field;
    EXPECT_EQ(ValueAt(bytes.value(), f, off + 50 * width), k + 1000) << f.table << "." << f.field;
  }
}

}  // namespace

TEST(SceneCodec, EveryFieldSitsAtItsOffsetWithoutTexts) {
  const SceneRecord s = Marked();
  // Only the characters count here. The 51 two-byte lengths are written even for empty texts and
  // are already part of the fixed offsets.
  EXPECT_EQ(TextBytes(s), 0u);
  CheckOffsets(s, 0);
  auto bytes = EncodeScene(s).value();
  // 51 empty texts: 51 zero lengths at 17037.
  for (size_t i = 0; i < 102; ++i) EXPECT_EQ(bytes[17037 + i], 0) << i;
}

TEST(SceneCodec, TextsShiftTheFieldsAfterThem) {
  SceneRecord s = Marked();
  s.TextTable.Text[0] = "Text";
  s.TextTable.Text[3] = "Привет";  // 6 bytes in Windows-1251
  // 4 + 6: the count is of encoded bytes, not of the UTF-8 bytes held in memory, where the second
  // text takes 12.
  EXPECT_EQ(TextBytes(s), 10u);
  CheckOffsets(s, 10);
  auto bytes = EncodeScene(s).value();
  // Each slot is a two-byte length followed by its characters, so slot 1 starts at 17037 + 2 + 4 =
  // 17043.
  EXPECT_EQ(At<int16_t>(bytes, 17037), 4);
  EXPECT_EQ(std::string(bytes.begin() + 17039, bytes.begin() + 17043), "Text");
  EXPECT_EQ(At<int16_t>(bytes, 17043), 0);  // slots 1 and 2 empty
  EXPECT_EQ(At<int16_t>(bytes, 17045), 0);
  EXPECT_EQ(At<int16_t>(bytes, 17047), 6);
  EXPECT_EQ(bytes[17049], 0xCF);  // "П"
  // Padding after the fields is zero.
  for (size_t i = 27951 + 10; i < kRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(SceneCodec, SignatureIsThreeRawBytes) {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  auto bytes = EncodeScene(s).value();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "ZVN");
}

TEST(SceneCodec, RoundTripIsBitExact) {
  std::mt19937 rng(7);
  SceneRecord s;
  // 0x98 has no character in Windows-1251, so this signature survives only if it bypasses the text
  // conversion.
  s.Signature = {'a', '\xC0', '\x98'};
  SceneRecord::VisitTables(s, [&](std::string_view, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [&](std::string_view, auto& slots) {
      using T = typename std::remove_reference_t<decltype(slots)>::value_type;
      for (auto& v : slots) {
        if constexpr (std::is_same_v<T, float>)
          v = std::bit_cast<float>(static_cast<uint32_t>(rng()));  // NaNs and -0 included
        else if constexpr (std::is_same_v<T, int16_t>)
          v = static_cast<int16_t>(rng());
        else if constexpr (std::is_same_v<T, int32_t>)
          v = static_cast<int32_t>(rng());
      }
    });
  });
  // These texts take 7 + 2 + 80 = 89 bytes once encoded, within the limit of 102.
  s.TextTable.Text[0] = "Ёлка №1";
  s.TextTable.Text[17] = "€‰";
  s.TextTable.Text[50] = std::string(80, 'x');
  auto first = EncodeScene(s);
  ASSERT_TRUE(first) << first.error();
  auto back = DecodeScene(first.value());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value().TextTable.Text, s.TextTable.Text);
  EXPECT_EQ(back.value().Signature, s.Signature);
  // Compares encoded bytes rather than floats, since a NaN never equals itself.
  EXPECT_EQ(EncodeScene(back.value()).value(), first.value());
}

// The limit is on the sum over all slots: 51 + 51 fits, 52 + 51 does not.
TEST(SceneCodec, TextLimitIs102Bytes) {
  struct Case {
    size_t a, b;
    bool fits;
  };
  for (const Case c :
       {Case{102, 0, true}, Case{51, 51, true}, Case{103, 0, false}, Case{52, 51, false}}) {
    SceneRecord s;
    s.TextTable.Text[0] = std::string(c.a, 'a');
    s.TextTable.Text[40] = std::string(c.b, 'b');
    auto bytes = EncodeScene(s);
    EXPECT_EQ(static_cast<bool>(bytes), c.fits) << c.a << "+" << c.b;
    if (bytes) {
      EXPECT_EQ(bytes.value().size(), kRecordSize);
      EXPECT_EQ(DecodeScene(bytes.value()).value().TextTable.Text[0], s.TextTable.Text[0]);
    } else {
      // Both refused cases add up to 103, and in the second neither text has that length, so the
      // message must give the total.
      EXPECT_NE(bytes.error().find("103"), std::string::npos) << bytes.error();
    }
  }
}

TEST(SceneCodec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  SceneRecord s;
  s.TextTable.Text[0] = "a漢b";
  auto back = DecodeScene(EncodeScene(s).value());
  EXPECT_EQ(back.value().TextTable.Text[0], "a?b");
}

TEST(SceneCodec, ForeignSignatureAndMissingPaddingLoad) {
  SceneRecord s;
  s.SphereTable.Radius[0] = 2.5f;
  auto bytes = EncodeScene(s).value();
  bytes[0] = 'Q';
  bytes[1] = 0;
  bytes[2] = '\xFF';
  // This cut drops padding alone only because the texts are empty; with texts it would also cut
  // into the last fields.
  bytes.resize(kFieldBytesWithoutText);  // fields only, no padding
  auto back = DecodeScene(bytes);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value().SphereTable.Radius[0], 2.5f);
  EXPECT_EQ(back.value().Signature[0], 'Q');
}

TEST(SceneCodec, BytesAfterTheRecordAreIgnored) {
  auto bytes = EncodeScene(SceneRecord{}).value();
  // The extra bytes are non-zero, so they cannot pass for more padding.
  bytes.resize(kRecordSize + 500, 0xAB);
  EXPECT_TRUE(DecodeScene(bytes));
}

TEST(SceneCodec, MalformedRecordsAreRefused) {
  const auto good = EncodeScene(SceneRecord{}).value();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  auto withLength = [&](int16_t n) {
    auto b = good;
    // Five empty slots of two bytes each come before slot 5, which puts its length at 17047.
    std::memcpy(b.data() + 17037 + 2 * 5, &n, 2);
    return b;
  };
  // Keeps the first n bytes. With n = 5 that is the signature and half of the first four-byte
  // float.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  const Case cases[] = {
      {"empty", {}, "too short for the signature"},
      {"signature only", cut(3), "ends inside SphereTable.X[0]"},
      {"half a Single", cut(5), "ends inside SphereTable.X[0]"},
      {"one byte short", cut(kFieldBytesWithoutText - 1), "ends inside TetrahedronTable.Wire[50]"},
      {"negative text length", withLength(-1), "TextTable.Text[5] has a negative length (-1)"},
      {"text past the record", withLength(12000), "TextTable.Text[5] runs past the end"},
      {"texts too long in all", withLength(103), "ends inside TetrahedronTable"},
  };
  // A length of 12000 overruns the record at the text itself. A length of 103 still fits there but
  // pushes the later fields on, so the data runs out in the last table instead.
  for (const auto& c : cases) {
    auto r = DecodeScene(c.bytes);
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << c.name << ": " << r.error();
  }
}
