// The container checks of a finished video: whole files pass, a file cut anywhere or left
// without its index (what ffmpeg leaves when its trailer does not fit) is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/AnimationFile.h"
#include "export/VideoCheck.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Presents a byte vector as the random-access source that CheckVideoStructure reads. The lambda
// holds a reference to the vector, so the source must not outlive this call.
Status Check(const Bytes& b, VideoContainer c) {
  ByteSource source{b.size(), [&b](uint64_t at, void* into, size_t n) {
                      // Comparing n with what remains after at, once at is known to be within the
                      // data, avoids the wrap that at + n could have with a huge size field read
                      // from a broken file.
                      if (at > b.size() || n > b.size() - at) return false;
                      std::memcpy(into, b.data() + at, n);
                      return true;
                    }};
  return CheckVideoStructure(source, c);
}

// Byte by byte: small inserts make the compiler's bounds analysis see phantoms.
Bytes operator+(Bytes a, const Bytes& b) {
  for (uint8_t c : b) a.push_back(c);
  return a;
}
// Writes the low n bytes of v, highest first: 0x0108 with n = 4 becomes 00 00 01 08.
Bytes BigEndianBytes(uint64_t v, int n) {
  Bytes b;
  for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
  return b;
}
// The terminating zero is left out, so a box type takes exactly its four characters.
Bytes Text(const char* s) {
  Bytes b;
  for (; *s; ++s) b.push_back(uint8_t(*s));
  return b;
}

// --- MP4 boxes ---

Bytes Box(const char* type, const Bytes& body) {
  // The size field counts its own 8-byte header, so a box with an empty body has size 8.
  return BigEndianBytes(body.size() + 8, 4) + Text(type) + body;
}
Bytes WideBox(const char* type, const Bytes& body) {  // a 64-bit size
  // A 32-bit size of 1 means that the real size follows the type as 64 bits. The header is then 16
  // bytes, and a 500-byte body gives 516.
  return BigEndianBytes(1, 4) + Text(type) + BigEndianBytes(body.size() + 16, 8) + body;
}
const Bytes kFtyp = Box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
// The bodies are filler. These files pass on box types, sizes and nesting, with no meaningful
// content in the boxes.
const Bytes kMoov = Box("moov", Box("mvhd", Bytes(100, 0)) + Box("trak", Bytes(60, 1)));
const Bytes kMdat = Box("mdat", Bytes(1000, 7));

TEST(VideoCheck, Mp4WholeInEitherOrderPassesAndEveryCutIsRefused) {
  for (const Bytes& whole : {kFtyp + kMoov + kMdat, kFtyp + kMdat + kMoov,
                             kFtyp + Box("free", {}) + WideBox("mdat", Bytes(500, 3)) + kMoov}) {
    EXPECT_TRUE(Check(whole, VideoContainer::kMp4)) << Check(whole, VideoContainer::kMp4).error();
    // Some cuts fall exactly between boxes, where every remaining box is complete. In the first
    // file a cut at 200 leaves ftyp (16 bytes) and moov (184) without frames, and in the second a
    // cut at 1024 leaves the frames without an index. Both must be refused, as must the empty file
    // at cut 0.
    for (size_t cut = 0; cut < whole.size(); ++cut)
      EXPECT_FALSE(Check(Bytes(whole.begin(), whole.begin() + long(cut)), VideoContainer::kMp4))
          << cut;
  }
}

TEST(VideoCheck, Mp4WithoutItsIndexOrWithStrayBytesIsRefused) {
  // The muxer's state before its trailer: the frames' box sized "to the end", no index.
  Bytes open = kFtyp + Box("mdat", Bytes(1000, 7));
  // Clears the four size bytes of the mdat box, which held 1008 (00 00 03 F0). A size of 0 means
  // that the box runs to the end of the file.
  open[kFtyp.size() + 3] = 0;
  open[kFtyp.size()] = open[kFtyp.size() + 1] = open[kFtyp.size() + 2] = 0;
  // Each reason is checked as well as the refusal, so a file refused for the wrong cause fails.
  // The second case ends in three stray bytes, too few for a box header. The fourth has index and
  // frames but does not start with ftyp, and the fifth shows that a second moov is refused and not
  // ignored.
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"no index", open, "moov"},
      {"index after frames sized to the end", kFtyp + kMdat + kMoov + Bytes{0, 0, 0}, "cut off"},
      {"index without tracks", kFtyp + Box("moov", Box("mvhd", Bytes(100, 0))) + kMdat, "tracks"},
      {"no ftyp", kMoov + kMdat, "ftyp"},
      {"two indexes", kFtyp + kMoov + kMoov + kMdat, "moov"},
      {"empty", {}, "empty"},
  };
  for (const auto& c : cases) {
    const Status st = Check(c.bytes, VideoContainer::kMp4);
    ASSERT_FALSE(st) << c.what;
    EXPECT_NE(st.error().find(c.says), std::string::npos) << c.what << ": " << st.error();
  }
}

// --- WebM elements ---

Bytes Id(uint32_t id) {
  // An EBML id shows its own length in its first byte, so it is written without leading zero
  // bytes: 0xEC gives one byte, 0x4282 gives 42 82.
  Bytes b;
  for (int shift = 24; shift >= 0; shift -= 8)
    if (id >> shift || !b.empty()) b.push_back(uint8_t(id >> shift));
  return b;
}
Bytes Element(uint32_t id, const Bytes& body, bool unknownSize = false) {
  // 8-byte sizes, as the muxer writes sizes it fills in later; all ones: unknown.
  const uint64_t size = unknownSize ? 0x00FFFFFFFFFFFFFF : body.size();
  return Id(id) + Bytes{0x01} + BigEndianBytes(size, 7) + body;
}
// The ids include their length bits, so Id can write them as they stand.
constexpr uint32_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kSeekHead = 0x114D9B74, kVoid = 0xEC,
                   kInfo = 0x1549A966, kTracks = 0x1654AE6B, kCluster = 0x1F43B675,
                   kCues = 0x1C53BB6B;
const Bytes kHeader = Element(kEbml, Element(0x4282, {'w', 'e', 'b', 'm'}));
// Each flag spoils one thing only. Without cues the segment's size still matches its shorter body,
// and with an unknown size the body is complete, so a refusal can come from nothing but that one
// change.
Bytes Segment(bool cues = true, bool unknown = false) {
  Bytes body = Element(kSeekHead, Bytes(20, 0)) + Element(kVoid, Bytes(30, 0)) +
               Element(kInfo, Bytes(12, 1)) + Element(kTracks, Bytes(40, 2)) +
               Element(kCluster, Bytes(300, 3)) + Element(kCluster, Bytes(200, 4));
  if (cues) body = body + Element(kCues, Bytes(16, 5));
  return Element(kSegment, body, unknown);
}

TEST(VideoCheck, WebmWholePassesAndEveryCutIsRefused) {
  const Bytes whole = kHeader + Segment();
  ASSERT_TRUE(Check(whole, VideoContainer::kWebm)) << Check(whole, VideoContainer::kWebm).error();
  // The segment states its size and the cues end it, so any cut inside it leaves the stated size
  // reaching past the end of the data. A cut right after the header leaves a valid header with no
  // segment.
  for (size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(Check(Bytes(whole.begin(), whole.begin() + long(cut)), VideoContainer::kWebm))
        << cut;
}

TEST(VideoCheck, WebmUnfinishedOrWithoutItsIndexIsRefused) {
  // The bytes after the segment, EC 80, are a well-formed Void element of size 0, refused because
  // of where they stand. The MP4 begins with a zero byte, which cannot start an id here, so it is
  // reported as broken.
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"size never written", kHeader + Segment(true, true), "never written"},
      {"no cues", kHeader + Segment(false), "Cues"},
      {"bytes after", kHeader + Segment() + Bytes{0xEC, 0x80}, "follow"},
      {"no header", Segment(), "EBML"},
      {"an MP4", kFtyp + kMoov + kMdat, "broken"},
  };
  for (const auto& c : cases) {
    const Status st = Check(c.bytes, VideoContainer::kWebm);
    ASSERT_FALSE(st) << c.what;
    EXPECT_NE(st.error().find(c.says), std::string::npos) << c.what << ": " << st.error();
  }
}

// A trailing newline is accepted, as a program's output has one. Zero, negative, nan, N/A and
// empty text are refused, and so is a number with anything else after it, such as "1.2 s".
TEST(VideoCheck, TheProbedDurationIsANumberAboveZero) {
  EXPECT_DOUBLE_EQ(ParseProbedDuration("1.200000\n").value(), 1.2);
  EXPECT_DOUBLE_EQ(ParseProbedDuration("0.040000").value(), 0.04);
  for (const char* bad : {"", "\n", "N/A\n", "0.000000\n", "-1.0\n", "nan\n", "1.2 s\n"})
    EXPECT_FALSE(ParseProbedDuration(bad)) << bad;
}

// Files that ffmpeg itself made pass, and cuts of them at every few bytes are refused.
TEST(VideoCheck, FfmpegsOwnFilesPassAndTheirCutsDoNot) {
  const auto ffmpeg = FindOnPath(kVideoProgram);
  if (!ffmpeg) GTEST_SKIP() << "ffmpeg is not installed";
  // The process id in the folder name keeps test runs at the same time from writing over each
  // other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("orvel-video-check-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // With +faststart the index comes before the frames, so most cuts of the MP4 leave a complete
  // index and have to be noticed by the frames' box being too short.
  const struct {
    const char* name;
    const char* codec;
    VideoContainer container;
  } kinds[] = {
      {"v.mp4", "-c:v libx264 -pix_fmt yuv420p -movflags +faststart", VideoContainer::kMp4},
      {"v.webm", "-c:v libvpx-vp9 -deadline realtime", VideoContainer::kWebm}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const fs::path out = dir / k.name;
    // The quotes keep paths with spaces whole in the shell. The source is a generated test
    // picture, so no input file is needed: 12 frames at 10 a second, 1.2 seconds of video.
    const std::string cmd = "'" + *ffmpeg +
                            "' -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 12 " +
                            k.codec + " '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    const Bytes whole{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(Check(whole, k.container)) << Check(whole, k.container).error();
    // Each cut copies and checks the whole beginning of the file, so a step of 7 saves much work.
    // Being odd, it still lands at every offset within 4- and 8-byte fields.
    for (size_t cut = 0; cut < whole.size(); cut += 7)
      EXPECT_FALSE(Check(Bytes(whole.begin(), whole.begin() + long(cut)), k.container)) << cut;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orvel
