// Model file reading and the strip/fan grouping of its rows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <locale>
#include <string>

#include "exchange/MemoryLimit.h"
#include "exchange/ModelFile.h"
#include "render/ModelGroups.h"
#include "render/ModelLoad.h"
#include "scene/AtomicWrite.h"
#include "scene/SharedState.h"
#include "tests/fakes/TestFolder.h"

namespace orvel {
namespace {

ModelData Read(const std::string& bytes) {
  ModelData d;
  const Status st = ReadModel(bytes, d);
  EXPECT_TRUE(st) << st.error();
  return d;
}

// A row as the reader stores the numbers.
ModelRow Row(double f, double x, double y, double z) { return ModelRow{{f, x, y, z}}; }

TEST(ModelFile, NinetySixByteExample) {
  // Three lines of a flag and three coordinates, each number followed by a space,
  // padded with tabs (which numbers ignore) to 32 bytes a line.
  const std::string line1 = "0 1.25 -2.5 3 ";
  const std::string line2 = "0 4 5 6.5 ";
  const std::string line3 = "0 -7 8 9 ";
  auto pad = [](std::string l) {
    l.append(31 - l.size(), '\t');
    return l + "\n";
  };
  const std::string bytes = pad(line1) + pad(line2) + pad(line3);
  ASSERT_EQ(bytes.size(), 96u);

  const ModelData d = Read(bytes);
  EXPECT_EQ(d.Count, 3);
  ASSERT_EQ(d.Rows.size(), 3u + 101u);
  EXPECT_EQ(d.Rows[0], Row(0, 1.25, -2.5, 3));
  EXPECT_EQ(d.Rows[1], Row(0, 4, 5, 6.5));
  EXPECT_EQ(d.Rows[2], Row(0, -7, 8, 9));
  EXPECT_EQ(d.Rows[3], Row(0, 0, 0, 0));

  const ModelGroups g = GroupModelRows(d.Rows, d.Count);
  ASSERT_EQ(g.Groups.size(), 1u);
  EXPECT_EQ(g.Groups[0].Mode, kTriangleStrip);
  EXPECT_EQ(g.Groups[0].VertexCount, 4);  // rows 0..3, the last the zero row at the origin
  EXPECT_EQ((std::array{g.Groups[0].Red, g.Groups[0].Green, g.Groups[0].Blue}),
            (std::array{0.f, 1.f, 2.f}));
  EXPECT_EQ(GroupedVertices(g),
            (std::vector<float>{1.25f, -2.5f, 3, 4, 5, 6.5f, -7, 8, 9, 0, 0, 0}));
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<ModelRow> rows;  // the first rows expected; the rest must be zero
};

class ModelReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ModelReadCases, Rows) {
  const ReadCase& c = GetParam();
  const ModelData d = Read(c.bytes);
  EXPECT_EQ(d.Count, static_cast<int32_t>(c.bytes.size() / 32));
  ASSERT_EQ(d.Rows.size(), c.bytes.size() / 32 + 101);
  for (std::size_t i = 0; i < d.Rows.size(); ++i) {
    const ModelRow want = i < c.rows.size() ? c.rows[i] : ModelRow{};
    EXPECT_EQ(d.Rows[i], want) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModelReadCases,
    ::testing::Values(
        ReadCase{"Empty", "", {}}, ReadCase{"OneRow", "2 1 2 3 \n", {Row(2, 1, 2, 3)}},
        // Two spaces store an extra 0 and shift every later column.
        ReadCase{"TwoSpaces", "0  1 2 \n3 4 5 6 \n", {Row(0, 0, 1, 2), Row(3, 4, 5, 6)}},
        // A number without a space before the line feed joins the next line's first, and
        // lands in the next row at the column it would have had.
        ReadCase{
            "JoinedAcrossLineFeed", "0 1 2 3\n4 5 6 7 \n", {Row(0, 1, 2, 0), Row(5, 6, 7, 34)}},
        // The column runs on across lines: a short line leaves the rest to the next row.
        ReadCase{"ColumnRunsOn", "1 2 \n3 4 5 6 \n", {Row(1, 2, 0, 0), Row(5, 6, 3, 4)}},
        // CR LF line ends: the CR starts the next number and is skipped.
        ReadCase{"CrLf", "0 1 2 3 \r\n2 4 5 6 \r\n", {Row(0, 1, 2, 3), Row(2, 4, 5, 6)}},
        ReadCase{"TabsIgnored", "\t0\t 1\t.5 -\t2 3e\t1 \n", {Row(0, 1.5, -2, 30)}},
        // Reading stops at the first other character; no number gives 0.
        ReadCase{"StopsAtOther", "12abc x -.5e-1z 1,5 \n", {Row(12, 0, -0.05, 1)}},
        ReadCase{"SignsAndExponents", "+7 -0 1E+2 2.e \n", {Row(7, -0.0, 100, 2)}},
        ReadCase{"LineFeedsOnly", "\n\n\n", {}},
        ReadCase{"TextWithoutSpaceNotStored", "1 2 3 4", {Row(1, 2, 3, 0)}},
        ReadCase{"TinyValueIsZero", "1e-400 \n", {Row(0, 0, 0, 0)}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ModelFile, OverflowFailsAtLine383) {
  // 1000 lines of 9 bytes: N = 9000, 382 rows; the first number of line 383 fails.
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "0 1 2 3 \n";
  ASSERT_EQ(bytes.size(), 9000u);
  ModelData d;
  const Status st = ReadModel(bytes, d);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("line 383"), std::string::npos) << st.error();
  EXPECT_EQ(d.Count, 281);
  ASSERT_EQ(d.Rows.size(), 382u);
  // What was stored before the error stays.
  EXPECT_EQ(d.Rows[381], Row(0, 1, 2, 3));
}

// What the row rule means for lines of 30 bytes, as the README tells it: every point is
// drawn up to 16 lines, the last lines go undrawn from 17 on, the file loads up to 1,616
// lines, and 10,000 lines fail at line 9,477.
TEST(ModelFile, LinesOfThirtyBytesAsTheReadmeTellsThem) {
  struct Case {
    int lines;
    bool loads;
    int32_t drawn;  // Count + 1
  };
  const Case cases[] = {{16, true, 16},
                        {17, true, 16},
                        {1616, true, 1516},
                        {1617, false, 1516},
                        {10000, false, 9376}};
  for (const Case& c : cases) {
    std::string bytes;
    for (int i = 0; i < c.lines; ++i) bytes += "0 0.000000 0.000000 0.000000 \n";
    ASSERT_EQ(bytes.size(), std::size_t(30) * c.lines);
    ModelData d;
    const Status st = ReadModel(bytes, d);
    EXPECT_EQ(bool(st), c.loads) << c.lines << " lines";
    EXPECT_EQ(d.Count + 1, c.drawn) << c.lines << " lines";
    if (c.lines == 10000) {
      EXPECT_EQ(d.Rows.size(), 9476u);
      EXPECT_NE(st.error().find("line 9477"), std::string::npos) << st.error();
    }
  }
}

TEST(ModelFile, NumberBeyondDoubleFails) {
  ModelData d;
  EXPECT_FALSE(ReadModel("0 1e999 \n", d));
  EXPECT_FALSE(ModelNumber("-123456789e400"));
  EXPECT_EQ(ModelNumber("0.000e999").value(), 0.0);
}

TEST(ModelFile, PeriodWhateverTheLocale) {
  // A locale with a decimal comma, if the machine has one; the reader must not care.
  const char* names[] = {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "C.UTF-8"};
  std::string old = std::setlocale(LC_ALL, nullptr);
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) break;
  EXPECT_EQ(ModelNumber("1.5").value(), 1.5);
  EXPECT_EQ(ModelNumber("1,5").value(), 1.0);
  std::setlocale(LC_ALL, old.c_str());
}

TEST(ModelGroups, FlagsGroupIntoStripAndFan) {
  // Flags 0, 0, 0, 1, 2, 2, 2, 1: strip over 0..2, row 3 skipped, fan over 4..6, row 7
  // skipped, then the zero rows up to count form one more strip.
  std::vector<ModelRow> rows;
  const double flags[] = {0, 0, 0, 1, 2, 2, 2, 1};
  for (int i = 0; i < 8; ++i) rows.push_back(Row(flags[i], i, 10 + i, 20 + i));
  const ModelGroups g = GroupModelRows(rows, 7);
  ASSERT_EQ(g.Groups.size(), 2u);
  EXPECT_EQ(g.Groups[0].Mode, kTriangleStrip);
  EXPECT_EQ(g.Groups[0].FirstRow, 0);
  EXPECT_EQ(g.Groups[0].VertexCount, 3);
  EXPECT_EQ((std::array{g.Groups[0].Red, g.Groups[0].Green, g.Groups[0].Blue}),
            (std::array{0.f, 1.f, 2.f}));
  EXPECT_EQ(g.Groups[1].Mode, kTriangleFan);
  EXPECT_EQ(g.Groups[1].FirstRow, 4);
  EXPECT_EQ(g.Groups[1].VertexCount, 3);
  EXPECT_EQ((std::array{g.Groups[1].Red, g.Groups[1].Green, g.Groups[1].Blue}),
            (std::array{4.f, 40.f, 2.f}));
  EXPECT_EQ(GroupedVertices(g),
            (std::vector<float>{0, 10, 20, 1, 11, 21, 2, 12, 22, 4, 14, 24, 5, 15, 25, 6, 16, 26}));
}

TEST(ModelGroups, FanNeedsFlagTwoToStart) {
  // A row of flag 1 starts an empty fan and, ending it at once, is itself the skipped row;
  // the empty fan draws nothing and is not kept.
  std::vector<ModelRow> rows = {Row(1, 1, 1, 1), Row(2, 2, 2, 2), Row(2, 3, 3, 3), Row(5, 0, 0, 0),
                                Row(0, 4, 4, 4)};
  const ModelGroups g = GroupModelRows(rows, 4);
  ASSERT_EQ(g.Groups.size(), 2u);
  EXPECT_EQ(g.Groups[0].Mode, kTriangleFan);
  EXPECT_EQ(g.Groups[0].FirstRow, 1);
  EXPECT_EQ(g.Groups[0].VertexCount, 2);
  EXPECT_EQ(g.Groups[1].Mode, kTriangleStrip);  // row 3 ended the fan, row 4 starts
  EXPECT_EQ(g.Groups[1].FirstRow, 4);
  EXPECT_EQ(g.Groups[1].VertexCount, 1);
  EXPECT_FALSE(g.TrailingColour);
}

TEST(ModelGroups, EmptyFansAreNotKeptAndTheLastLeavesItsColour) {
  // Rows that all start empty fans, as a point list of flags 1 has them: no group at all,
  // the colour of the last empty fan left current; after a kept group, none.
  const std::vector<ModelRow> ones(7, Row(1, 0, 0, 0));
  const ModelGroups g = GroupModelRows(ones, 6);
  EXPECT_TRUE(g.Groups.empty());
  EXPECT_EQ(g.LastRow, -1);
  ASSERT_TRUE(g.TrailingColour);
  EXPECT_EQ(*g.TrailingColour, (std::array<float, 3>{6, 40, 2}));
  std::vector<ModelRow> rows = ones;
  rows.insert(rows.end(), {Row(0, 1, 1, 1), Row(0, 2, 2, 2), Row(0, 3, 3, 3)});
  const ModelGroups h = GroupModelRows(rows, 9);
  ASSERT_EQ(h.Groups.size(), 1u);
  EXPECT_EQ(h.Groups[0].FirstRow, 7);
  EXPECT_FALSE(h.TrailingColour);
}

TEST(ModelGroups, TrianglesTakeTheCornersGlGivesStripsAndFans) {
  // A strip over rows 0..4, row 5 skipped, a fan over rows 6..9, row 10 skipped, an empty
  // fan at row 11 (not kept), a two-point strip over rows 12..13 that makes no triangle.
  std::vector<ModelRow> rows;
  const double flags[] = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 1, 3, 0, 0};
  for (double f : flags) rows.push_back(Row(f, 0, 0, 0));
  const ModelGroups g = GroupModelRows(rows, 13);
  ASSERT_EQ(g.Groups.size(), 3u);
  EXPECT_EQ(g.LastRow, 13);
  const std::vector<TriangleBatch> one = BatchTriangles(g, INT64_MAX);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].BaseRow, 0);
  EXPECT_EQ(one[0].LastRow, 9);
  ASSERT_EQ(one[0].IndexCount, 15u);
  std::vector<uint32_t> idx(15);
  BatchIndices(g, one[0], idx.data());
  // Every other strip triangle turned to keep the strip's facing; fans about their first row.
  EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 6, 7, 8, 6, 8, 9}));

  // Batches of at most 8 rows: the fan starts a second one, its indices counted from row 6.
  const std::vector<TriangleBatch> two = BatchTriangles(g, 8);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].BaseRow, 0);
  EXPECT_EQ(two[0].IndexCount, 9u);
  EXPECT_EQ(two[1].BaseRow, 6);
  EXPECT_EQ(two[1].LastRow, 9);
  std::vector<uint16_t> fan(two[1].IndexCount);
  BatchIndices(g, two[1], fan.data());
  EXPECT_EQ(fan, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  // A group wider than the span gets a batch of its own.
  const std::vector<TriangleBatch> narrow = BatchTriangles(g, 3);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].LastRow - narrow[0].BaseRow, 4);
}

// A flag is held as a Single that the grouping rule reads as it reads the number itself.
struct FlagCase {
  double flag;
  bool strip, fanPoint;  // == 0, == 2
};

TEST(ModelGroups, FlagsKeepTheirClassAsSingles) {
  const FlagCase cases[] = {{0, true, false},          {-0.0, true, false},
                            {2, false, true},          {1e-50, false, false},
                            {-1e-50, false, false},    {2 + 1e-12, false, false},
                            {2 - 1e-12, false, false}, {1e300, false, false},
                            {7, false, false},         {std::nan(""), false, false}};
  for (const FlagCase& c : cases) {
    const ModelRow r = Row(c.flag, 0, 0, 0);
    EXPECT_EQ(r.Values[0] == 0, c.strip) << c.flag;
    EXPECT_EQ(r.Values[0] == 2, c.fanPoint) << c.flag;
  }
  // Read from a file: a tiny flag starts an empty fan, not a strip (left out, the fan of
  // row 1 first); a flag just above 2 ends the fan.
  const ModelData d = Read("1e-50 1 2 3 \n2 4 5 6 \n2.0000000001 7 8 9 \n2 1 1 1 \n");
  const ModelGroups g = GroupModelRows(d.Rows, 1);
  ASSERT_EQ(g.Groups.size(), 1u);
  EXPECT_EQ(g.Groups[0].Mode, kTriangleFan);
  EXPECT_EQ(g.Groups[0].FirstRow, 1);
  const ModelGroups h = GroupModelRows(d.Rows, 3);
  ASSERT_EQ(h.Groups.size(), 2u);
  EXPECT_EQ(h.Groups[0].FirstRow, 1);
  EXPECT_EQ(h.Groups[0].VertexCount, 1);  // row 2's flag is not 2
  EXPECT_EQ(h.Groups[1].FirstRow, 3);
}

TEST(ModelGroups, EmptyFileDrawsOnePointStrip) {
  const ModelData d = Read("");
  const ModelGroups g = GroupModelRows(d.Rows, d.Count);
  ASSERT_EQ(g.Groups.size(), 1u);
  EXPECT_EQ(g.Groups[0].Mode, kTriangleStrip);
  EXPECT_EQ(GroupedVertices(g), (std::vector<float>{0, 0, 0}));
}

TEST(ModelGroups, NeverReadsPastTheRows) {
  const std::vector<ModelRow> rows(3);
  const ModelGroups g = GroupModelRows(rows, 1000);
  ASSERT_EQ(g.Groups.size(), 1u);
  EXPECT_EQ(g.Groups[0].VertexCount, 3);
  EXPECT_TRUE(GroupModelRows({}, 5).Groups.empty());
}

class ModelLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvel::fakes::FreshTestFolder("orvel_model_");
    ResetSharedState();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(ModelLoad, ReplacesTheGlobalsAndRaisesTheGeneration) {
  const uint64_t gen = ModelGeneration;
  ASSERT_TRUE(LoadModelFile(Write("a.txt", "0 1 2 3 \n")));
  EXPECT_EQ(ModelCount, 0);
  ASSERT_EQ(ModelRows.size(), 101u);
  EXPECT_EQ(ModelRows[0], Row(0, 1, 2, 3));
  EXPECT_GT(ModelGeneration, gen);

  std::string second(64, '\t');
  second += "2 5 6 7 \n";
  ASSERT_TRUE(LoadModelFile(Write("b.txt", second)));
  EXPECT_EQ(ModelCount, 2);
  EXPECT_EQ(ModelRows[0], Row(2, 5, 6, 7));
}

TEST_F(ModelLoad, MissingFileOrFolderLeavesTheModel) {
  ASSERT_TRUE(LoadModelFile(Write("a.txt", "0 1 2 3 \n")));
  const uint64_t gen = ModelGeneration;
  EXPECT_FALSE(LoadModelFile(dir_ / "missing.txt"));
  EXPECT_FALSE(LoadModelFile(dir_));
  EXPECT_EQ(ModelGeneration, gen);
  EXPECT_EQ(ModelRows[0], Row(0, 1, 2, 3));
}

TEST_F(ModelLoad, FileTooLargeForLongRowsFailsAtOnceLeavingTheModel) {
  ASSERT_TRUE(LoadModelFile(Write("a.txt", "0 1 2 3 \n")));
  const uint64_t gen = ModelGeneration;
  // Length \ 32 + 100 is one past the largest Long; a sparse file takes no disk space.
  const auto huge = Write("huge.txt", "");
  std::error_code ec;
  std::filesystem::resize_file(huge, 32 * (uintmax_t(INT32_MAX) - 99), ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  const Status st = LoadModelFile(huge);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("too large"), std::string::npos) << st.error();
  EXPECT_EQ(ModelGeneration, gen);
  EXPECT_EQ(ModelCount, 0);
  ASSERT_EQ(ModelRows.size(), 101u);
  EXPECT_EQ(ModelRows[0], Row(0, 1, 2, 3));
}

// A file whose rows need more memory than the machine has is refused before anything is
// allocated; the model stays.
TEST_F(ModelLoad, FileLargerThanTheMemoryFailsLeavingTheModel) {
  ASSERT_TRUE(LoadModelFile(Write("a.txt", "0 1 2 3 \n")));
  const uint64_t gen = ModelGeneration;
  // Rows of 32 bytes per 32 file bytes: twice the limit, yet few enough rows for a Long.
  const uint64_t size = std::min<uint64_t>(2 * MemoryLimit(), 32 * (uint64_t(INT32_MAX) - 200));
  if (size < MemoryLimit()) GTEST_SKIP() << "more memory here than a model file can ask for";
  const auto huge = Write("huge.txt", "");
  std::error_code ec;
  std::filesystem::resize_file(huge, size, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  const Status st = LoadModelFile(huge);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), "not enough memory for a model file of " + std::to_string(size) + " bytes");
  EXPECT_EQ(ModelGeneration, gen);
  EXPECT_EQ(ModelRows[0], Row(0, 1, 2, 3));
}

// The ceiling is the smallest of the physical memory and the control group limits up the
// group's ancestors, in both layouts of the control group files.
TEST_F(ModelLoad, MemoryLimitReadsTheControlGroups) {
  namespace fs = std::filesystem;
  auto put = [](const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  };
  const fs::path root = dir_ / "cg";
  put(root / "a" / "memory.max", "max\n");
  put(root / "a" / "b" / "memory.max", "1073741824\n");
  put(root / "memory" / "x" / "memory.limit_in_bytes", "2147483648\n");
  put(root / "memory" / "memory.limit_in_bytes", "9223372036854771712\n");
  struct Case {
    const char* cgroup;
    uint64_t physical;
    uint64_t limit;
  } cases[] = {
      {"0::/a/b\n", 8ull << 30, 1ull << 30},            // the v2 group's own limit
      {"0::/a\n", 8ull << 30, 8ull << 30},              // "max": the memory
      {"0::/a/b\n", 512ull << 20, 512ull << 20},        // less memory than the limit
      {"4:memory:/x\n0::/\n", 8ull << 30, 2ull << 30},  // v1 memory controller
      {"4:cpu,memory:/y\n", 8ull << 30, 8ull << 30},    // v1, no limit on the way
      {"", 3ull << 30, 3ull << 30},                     // no groups at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cgroup);
    put(dir_ / "cgroup", c.cgroup);
    MemorySources sources{dir_ / "cgroup", root, c.physical};
    EXPECT_EQ(MemoryLimit(sources), c.limit);
    EXPECT_TRUE(FitsInMemory(c.limit, sources));
    EXPECT_FALSE(FitsInMemory(c.limit + 1, sources));
  }
  // A 3 GB file in a 1 GB group.
  put(dir_ / "cgroup", "0::/a/b\n");
  EXPECT_FALSE(FitsInMemory(3ull << 30, MemorySources{dir_ / "cgroup", root, 64ull << 30}));
}

// What can be had now: MemAvailable, and each group's limit less its usage.
TEST_F(ModelLoad, MemoryAvailableCountsWhatIsInUse) {
  namespace fs = std::filesystem;
  auto put = [](const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  };
  const fs::path root = dir_ / "cg";
  put(root / "a" / "memory.max", "4294967296\n");
  put(root / "a" / "memory.current", "3221225472\n");  // 3 of 4 GB in use
  put(root / "a" / "b" / "memory.max", "max\n");
  put(root / "memory" / "x" / "memory.limit_in_bytes", "2147483648\n");
  put(root / "memory" / "x" / "memory.usage_in_bytes", "1610612736\n");
  put(dir_ / "meminfo",
      "MemTotal:       16000000 kB\nMemFree:   100 kB\n"
      "MemAvailable:    2000000 kB\nBuffers: 5 kB\n");
  struct Case {
    const char* cgroup;
    uint64_t available;
  } cases[] = {
      {"0::/a/b\n", 1ull << 30},        // the parent group has 1 GB left
      {"4:memory:/x\n", 512ull << 20},  // v1: 0.5 GB left
      {"0::/\n", 2000000ull * 1024},    // no limit: MemAvailable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cgroup);
    put(dir_ / "cgroup", c.cgroup);
    MemorySources sources{dir_ / "cgroup", root, 64ull << 30, dir_ / "meminfo"};
    EXPECT_EQ(MemoryAvailable(sources), c.available);
    EXPECT_TRUE(FitsInAvailableMemory(c.available, sources));
    EXPECT_FALSE(FitsInAvailableMemory(c.available + 1, sources));
    EXPECT_LE(MemoryAvailable(sources), MemoryLimit(sources));
  }
}

// The read's whole need is counted before the work: the rows and the buffer that a file
// without spaces grows past its own size. A 1 GB file of zeros with 2 GB available is
// refused at once, the model as it was.
TEST_F(ModelLoad, TheReadsWholeNeedIsCheckedAgainstWhatIsAvailable) {
  const uint64_t gb = 1000000000;
  EXPECT_GE(ModelReadNeed(gb), gb / 2 + gb + gb / 2);  // rows, a buffer past 1 GB, the old one
  EXPECT_LT(ModelReadNeed(gb), 3 * gb);
  EXPECT_EQ(ModelReadNeed(10), 101 * sizeof(ModelRow) + (1u << 18));
  ASSERT_TRUE(LoadModelFile(Write("a.txt", "0 1 2 3 \n")));
  const uint64_t gen = ModelGeneration;
  const auto zeros = Write("zeros.txt", "");
  std::error_code ec;
  std::filesystem::resize_file(zeros, gb, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  MemorySources twoGb;
  twoGb.available = 2 * gb;
  const Status st = LoadModelFile(zeros, twoGb);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), "not enough memory for a model file of " + std::to_string(gb) + " bytes");
  EXPECT_EQ(ModelGeneration, gen);
  EXPECT_EQ(ModelRows[0], Row(0, 1, 2, 3));
  // With enough memory for the whole need, a small file of one long text still loads.
  MemorySources plenty;
  plenty.available = ModelReadNeed(1 << 20);
  EXPECT_TRUE(LoadModelFile(Write("long.txt", std::string(1 << 20, '0') + " 1 2 3 \n"), plenty));
}

// A FIFO or device as the model is refused at once: opening a FIFO would wait for a
// writer, reading a device might never end.
TEST_F(ModelLoad, FifosAndDevicesAreRefusedWithoutWaiting) {
  const auto fifo = dir_ / "model.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int keep = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // releases a waiting read
  ASSERT_GE(keep, 0);
  for (const std::filesystem::path& p : {fifo, std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(p.string());
    auto load = std::async(std::launch::async, [p] { return LoadModelFile(p); });
    const bool done = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(done) << "the load waits";
    if (!done) {
      ::close(keep);
      load.wait();
      return;
    }
    const Status st = load.get();
    ASSERT_FALSE(st);
    EXPECT_EQ(st.fault().kind, FaultKind::kNotARegularFile);
  }
  ::close(keep);
}

TEST_F(ModelLoad, OverflowFailsKeepingWhatWasStored) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "0 1 2 3 \n";
  const Status st = LoadModelFile(Write("big.txt", bytes));
  EXPECT_FALSE(st);
  EXPECT_EQ(ModelRows.size(), 382u);
  EXPECT_EQ(ModelRows[381], Row(0, 1, 2, 3));
}

}  // namespace
}  // namespace orvel
