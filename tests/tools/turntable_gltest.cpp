// orvel-scene turntable: each kind of animation read back by a reader of its own
// (libwebp's demuxer, giflib's reader, Qt's PNG reader, ffprobe), frame k equal to a
// single picture at k / N of a turn, bad input refused, nothing left after a signal.
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/demux.h>

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "export/AnimationFile.h"
#include "export/GifAnimation.h"
#include "export/Picture.h"
#include "saver/mConstants.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"
#include "tools/TurntableCommand.h"
#include "tools/TurntableView.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using tool::ParseAxes;
using tool::TurntableAngle;

// A file that will not open gives an empty vector, not an error, so callers assert that the
// command returned 0 before they compare bytes.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because a directory iterator gives names in no fixed order. Names with a leading dot are
// kept, so a work folder left behind shows up in a listing.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The output of a shell command and its exit status.
std::pair<std::string, int> Shell(const std::string& command) {
  // Takes standard output only; a caller that also wants the error stream adds 2>&1 to its
  // command. Reading to the end before pclose lets the command write all it has. A status of -1
  // means that popen failed or that the command did not exit normally.
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {"", -1};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Both are even, so the MP4 case can expect this very size back, and the ratio is 4:3, the same as
// the 64x48 view that Single sets up.
constexpr int kW = 96, kH = 72;

// Gives a test its own folder, settings and small scene file. Turn runs the command in this
// process on that scene; Single draws the same scene without the command, as the picture a frame
// must equal. Both work on process-wide state, so SetUp and TearDown reset it around each test.
class Turntable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvel::fakes::FreshTestFolder("orvel_turntable_");
    // The screensaver's settings in a folder of this test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    // Set for both formats because a QSettings made from scope, organisation and application names
    // uses the native one. The path counts only for QSettings objects created later, so it is set
    // before a test stores or reads a value.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    saver::mConstants::ResetGlobals();
    // A cube off the spin axis and a sphere: every frame differs.
    SceneRecord s;
    s.Signature = {'Z', 'V', 'N'};
    s.CubeTable.Size[0] = 1.5f;
    // The cube sits 2.5 along x, so a turn about y or z carries it round; the sphere below sits 2
    // along y, so a turn about x or z carries it round. Whichever axis a test picks, something
    // changes place.
    s.CubeTable.X[0] = 2.5f;
    s.CubeTable.ScaleX[0] = s.CubeTable.ScaleY[0] = s.CubeTable.ScaleZ[0] = 1;
    s.CubeTable.Red[0] = 1;
    s.SphereTable.Radius[0] = 1;
    s.SphereTable.Y[0] = 2;
    s.SphereTable.ScaleX[0] = s.SphereTable.ScaleY[0] = s.SphereTable.ScaleZ[0] = 1;
    s.SphereTable.Green[0] = 1;
    scene_ = (dir_ / "spin.3dx").string();
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without its
    // scene.
    ASSERT_TRUE(WriteSceneFile(scene_, s));
  }
  void TearDown() override {
    // Single loads the scene into the shared Scene, which would otherwise outlive the test.
    ResetSharedState();
    saver::mConstants::ResetGlobals();
    fs::remove_all(dir_);
  }

  std::string Out(const std::string& name) { return (dir_ / name).string(); }

  // The size comes first and the extra arguments after it, so a case may give --size again: the
  // odd-sized videos pass 81x61 after 96x72 and expect the later one to win.
  int Turn(const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args{scene_, out, "--size",
                                  std::to_string(kW) + "x" + std::to_string(kH)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTurntableCommand(args);
  }

  // The single picture of the scene at `degrees` about `axes`, drawn afresh.
  RgbaImage Single(float degrees, const std::array<float, 3>& axes, bool transparent,
                   int32_t supersample = 1) {
    // Starts from reset shared state, so that what an earlier run of the command or an earlier
    // picture left there cannot reach this one.
    ResetSharedState();
    Scene = ReadSceneFile(scene_).value();
    tool::TurntableView view(64, 48);
    EXPECT_TRUE(view.Prepare(tool::kSaverView, axes));
    // The axes are fixed by Prepare first; the angle is then a turn about them.
    view.SetAngle(degrees);
    PictureOptions o;
    o.width = kW, o.height = kH, o.supersample = supersample, o.transparent = transparent;
    auto p = DrawPicture(view.View(), o);
    // EXPECT and not ASSERT, because a googletest ASSERT needs a function that returns void. On
    // failure the caller gets an empty image, which is why the WebP test checks the size before it
    // compares pixels.
    EXPECT_TRUE(p);
    return p ? p.value() : RgbaImage{};
  }

  // Removes itself with the fixture, while dir_ is a plain path that TearDown has to remove.
  QTemporaryDir settings_;
  fs::path dir_;
  std::string scene_;
};

TEST(TurntableRules, AxesAnglesAndDelays) {
  // The result is one number per axis in x, y, z order, whatever the order or case of the letters.
  // An empty text, a repeated letter, a blank or another character gives nullopt.
  EXPECT_EQ(ParseAxes("x"), (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(ParseAxes("zY"), (std::array<float, 3>{0, 1, 1}));
  EXPECT_EQ(ParseAxes("xyz"), (std::array<float, 3>{1, 1, 1}));
  for (const char* bad : {"", "w", "xx", "x y", "1"})
    EXPECT_EQ(ParseAxes(bad), std::nullopt) << bad;
  // The angle is 360 * k / N: 360 * 9 / 36 = 90. k stops at N - 1, so 360 is not reached and the
  // first picture is not shown twice when the animation loops.
  EXPECT_EQ(TurntableAngle(0, 36), 0.0f);
  EXPECT_EQ(TurntableAngle(9, 36), 90.0f);
  EXPECT_EQ(TurntableAngle(35, 36), 350.0f);  // the seam: one step before the first again
  // GIF delays: the total is the asked duration, to the hundredth.
  struct Delays {
    double fps;
    int frames;
    // Only the opening delays are spelled out; the total below covers the rest of the run.
    std::vector<int> first;
    int total;
  } delays[] = {{30, 36, {3, 3, 4, 3, 3, 4}, 120},
                {10, 5, {10, 10, 10, 10, 10}, 50},
                {24, 24, {4, 4, 4, 4, 4, 5}, 100},
                {7, 14, {14, 14, 14, 15, 14, 14}, 200},
                {240, 4, {2, 2, 2, 2}, 8}};  // never under 2
  // The expected delays are differences of end times cut down to whole hundredths. At 30 frames a
  // second the frames end at 3.33, 6.67 and 10, cut to 3, 6 and 10, which gives 3, 3, 4. A fixed
  // delay of 3 would end 36 frames at 108 instead of 120.
  for (const Delays& d : delays) {
    int total = 0;
    std::vector<int> first;
    for (int k = 0; k < d.frames; ++k) {
      const int delay = GifDelay(d.fps, k);
      total += delay;
      if (k < int(d.first.size())) first.push_back(delay);
    }
    EXPECT_EQ(first, d.first) << d.fps;
    EXPECT_EQ(total, d.total) << d.fps;
  }
}

TEST_F(Turntable, WebpHasEveryFrameLoopsAndEachIsTheSinglePictureAtItsAngle) {
  const std::string out = Out("spin.webp");
  ASSERT_EQ(Turn(out, {"--frames", "6", "--axes", "y", "--fps", "12"}), 0);
  const std::vector<uint8_t> bytes = Bytes(out);
  // WebPData only points at the bytes, so the vector must outlive the decoder.
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions opts;
  ASSERT_TRUE(WebPAnimDecoderOptionsInit(&opts));
  // The same byte order as RgbaImage, so the pixels can be compared directly.
  opts.color_mode = MODE_RGBA;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opts);
  ASSERT_NE(dec, nullptr);
  WebPAnimInfo info;
  ASSERT_TRUE(WebPAnimDecoderGetInfo(dec, &info));
  EXPECT_EQ(info.frame_count, 6u);
  EXPECT_EQ(info.canvas_width, uint32_t(kW));
  EXPECT_EQ(info.canvas_height, uint32_t(kH));
  EXPECT_EQ(info.loop_count, 0u);  // forever
  int k = 0, last = 0;
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    uint8_t* pixels = nullptr;
    int timestamp = 0;
    ASSERT_TRUE(WebPAnimDecoderGetNext(dec, &pixels, &timestamp));
    // End times are rounded, not durations, so the error does not add up: at 12 frames a second
    // they are 83, 167, 250 and so on, and the sixth is exactly 500.
    EXPECT_EQ(timestamp, std::lround((k + 1) * 1000.0 / 12)) << k;  // the frame's end
    const RgbaImage single = Single(TurntableAngle(k, 6), {0, 1, 0}, false);
    ASSERT_EQ(single.rgba.size(), size_t(kW) * kH * 4);
    // Exact equality holds only if the file is lossless without --quality. The pixels belong to
    // the decoder and last until its next frame, so they are compared inside the loop.
    EXPECT_TRUE(std::equal(single.rgba.begin(), single.rgba.end(), pixels)) << "frame " << k;
    last = timestamp;
    ++k;
  }
  EXPECT_EQ(k, 6);
  EXPECT_GT(last, 0);
  WebPAnimDecoderDelete(dec);

  // Lossy with --quality: smaller, still six frames.
  const std::string lossy = Out("lossy.webp");
  ASSERT_EQ(Turn(lossy, {"--frames", "6", "--axes", "y", "--quality", "40"}), 0);
  const std::vector<uint8_t> lossyBytes = Bytes(lossy);
  WebPData lossyData{lossyBytes.data(), lossyBytes.size()};
  dec = WebPAnimDecoderNew(&lossyData, &opts);
  ASSERT_NE(dec, nullptr);
  ASSERT_TRUE(WebPAnimDecoderGetInfo(dec, &info));
  EXPECT_EQ(info.frame_count, 6u);
  WebPAnimDecoderDelete(dec);
  EXPECT_LT(lossyBytes.size(), bytes.size());
}

// Reads the GIF twice over, once opaque and once with a clear background: first the header and
// loop, then for each frame its palette, delay and key colour, and its pixels against the single
// picture.
TEST_F(Turntable, GifIsLoopingGif89aWithAPaletteInEachFrameAndAKeyColourWhenClear) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "transparent" : "opaque");
    const std::string out = Out(clear ? "clear.gif" : "spin.gif");
    std::vector<std::string> extra{"--frames", "4", "--axes", "x"};
    if (clear) extra.push_back("--transparent");
    ASSERT_EQ(Turn(out, extra), 0);
    // The temporary vector lives until the end of this statement, long enough for the string to
    // copy its six bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes(out).data()), 6), "GIF89a");
    int error = 0;
    GifFileType* gif = DGifOpenFileName(out.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    // Reads the whole file into SavedImages, which the checks below go through.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 4);
    EXPECT_EQ(gif->SWidth, kW);
    EXPECT_EQ(gif->SHeight, kH);
    // The loop: NETSCAPE2.0 with a loop count of 0 (forever).
    bool loops = false;
    const SavedImage& first = gif->SavedImages[0];
    // giflib keeps the name and the data that follows it as two neighbouring blocks, so the search
    // stops one short of the end to keep e + 1 in range.
    for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = first.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0") {
        const ExtensionBlock& sub = first.ExtensionBlocks[e + 1];
        // The data block is a 1 and then the loop count in two bytes, low byte first.
        loops = sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
      }
    }
    EXPECT_TRUE(loops);
    for (int k = 0; k < gif->ImageCount; ++k) {
      const SavedImage& img = gif->SavedImages[k];
      ASSERT_NE(img.ImageDesc.ColorMap, nullptr) << k;  // a palette of its own
      GraphicsControlBlock gcb;
      // Fails for a frame with no graphics control block, which is where delay, disposal and key
      // colour are kept.
      ASSERT_EQ(DGifSavedExtensionToGCB(gif, k, &gcb), GIF_OK);
      EXPECT_EQ(gcb.DelayTime, k == 2 ? 4 : 3);  // 30 frames a second: 3, 3, 4, 3
      const RgbaImage single = Single(TurntableAngle(k, 4), {1, 0, 0}, clear);
      // Palette and dither change colours a little; the picture is the same.
      double diff = 0;
      int clearSeen = 0, clearWrong = 0;
      for (int i = 0; i < kW * kH; ++i) {
        const int index = img.RasterBits[i];
        const uint8_t* want = &single.rgba[size_t(i) * 4];
        // GIF has no partial transparency, so alpha is split at 128: anything below it must use
        // the key index, and its colour is not compared.
        if (clear && want[3] < 128) {
          ++clearSeen;
          if (index != gcb.TransparentColor) ++clearWrong;
          continue;
        }
        // Fatal, because the next lines use the index to read the palette.
        ASSERT_LT(index, img.ImageDesc.ColorMap->ColorCount);
        // A visible pixel must not fall on the key index, or it would vanish. For an opaque GIF
        // the key is -1, which no index equals.
        EXPECT_NE(index, gcb.TransparentColor);
        const GifColorType c = img.ImageDesc.ColorMap->Colors[index];
        diff +=
            std::abs(c.Red - want[0]) + std::abs(c.Green - want[1]) + std::abs(c.Blue - want[2]);
      }
      // The mean difference per channel over the frame: 96 * 72 * 3 = 20736 samples, so a summed
      // difference of 248832 or more fails.
      EXPECT_LT(diff / (kW * kH * 3), 12) << "frame " << k;
      if (clear) {
        // More than 2304 of the 6912 pixels must be clear; with none, the check on wrong ones
        // would pass without testing anything.
        EXPECT_GT(clearSeen, kW * kH / 3);
        EXPECT_EQ(clearWrong, 0);
        // Without this disposal the previous frame would show through the clear pixels of the
        // next.
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_BACKGROUND);
      } else {
        EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
      }
    }
    DGifCloseFile(gif, &error);
  }
}

// The calls a frame folder makes, in order: "write NAME" for a file opened to be written,
// "sync", "rename".
std::vector<std::string>& FolderCalls() {
  // A static, so that the lambdas in RecordingOps, which capture nothing, can add to it and the
  // test can read it after the run.
  static std::vector<std::string> calls;
  return calls;
}

// Starts from the system's calls and replaces three with versions that note the call and then pass
// it on, so the files are really made.
FileOps RecordingOps() {
  FileOps ops = SystemFileOps();
  ops.open = [](const char* path, int flags, mode_t mode) {
    // A folder can only be opened for reading, so opening one to sync it is not noted; the sync
    // itself is.
    if (flags & (O_WRONLY | O_RDWR)) FolderCalls().push_back(fs::path(path).filename().string());
    return SystemFileOps().open(path, flags, mode);
  };
  ops.fsync = [](int fd) {
    FolderCalls().push_back("sync");
    return SystemFileOps().fsync(fd);
  };
  ops.rename = [](const char* from, const char* to) {
    FolderCalls().push_back("rename");
    return SystemFileOps().rename(from, to);
  };
  return ops;
}

TEST_F(Turntable, AFrameFolderReachesTheDiskOnceAtTheEnd) {
  for (const char* target : {"new/", "old/"}) {
    if (std::string(target) == "old/") fs::create_directories(dir_ / "old");
    // The log is shared by both rounds, so it has to start empty.
    FolderCalls().clear();
    {
      const ScopedFileOps recording(RecordingOps());
      ASSERT_EQ(Turn(Out(target), {"--frames", "3", "--axes", "z"}), 0) << target;
    }
    // Every frame is written before anything is synced; then each frame's data and the
    // hidden folder, the move into place (one rename of the folder, or one a frame into an
    // existing folder), and the folder that now names them.
    const bool fresh = std::string(target) == "new/";
    // Four syncs: three frames and the hidden folder. A new folder then takes one rename and an
    // existing one three, and a last sync closes both, so the lists have 9 and 11 entries.
    std::vector<std::string> want = {"frame0001.png", "frame0002.png", "frame0003.png", "sync",
                                     "sync",          "sync",          "sync"};
    for (int k = 0; k < (fresh ? 1 : 3); ++k) want.push_back("rename");
    want.push_back("sync");
    EXPECT_EQ(FolderCalls(), want) << target;
  }
}

TEST_F(Turntable, AFrameFolderThatCannotBeWrittenOrSyncedLeavesNothing) {
  for (fakes::FailAt at : fakes::kEveryFailure) {
    {
      const ScopedFileOps failing(fakes::FailingOps(at));
      // Any code but 0 will do here; what matters is what is left on disk.
      EXPECT_NE(Turn(Out("frames/"), {"--frames", "2", "--axes", "z"}), 0) << fakes::Name(at);
    }
    EXPECT_FALSE(fs::exists(dir_ / "frames")) << fakes::Name(at);
    // A leading dot marks the hidden work folder, which must go on failure too.
    for (const std::string& n : Listing(dir_)) EXPECT_NE(n[0], '.') << fakes::Name(at) << " " << n;
  }
}

TEST_F(Turntable, FrameFolderHoldsNumberedPngsEqualToTheSinglePictures) {
  const std::string out = Out("frames/");
  ASSERT_EQ(Turn(out, {"--frames", "3", "--axes", "z", "--transparent", "--supersample", "2"}), 0);
  ASSERT_EQ(Listing(dir_ / "frames"),
            (std::vector<std::string>{"frame0001.png", "frame0002.png", "frame0003.png"}));
  for (int k = 0; k < 3; ++k) {
    // Files are numbered from 1 but angles from 0, so frame0001.png is the picture at 0 degrees.
    // Naming the format makes Qt read the file as PNG.
    QImage img(QString::fromStdString(
                   (dir_ / "frames" / ("frame000" + std::to_string(k + 1) + ".png")).string()),
               "png");
    ASSERT_EQ(img.size(), QSize(kW, kH));
    ASSERT_TRUE(img.hasAlphaChannel());
    // Brings whatever layout the reader chose to the byte order of RgbaImage.
    img = img.convertToFormat(QImage::Format_RGBA8888);
    const RgbaImage single = Single(TurntableAngle(k, 3), {0, 0, 1}, true, 2);
    // Compared row by row, so the test does not depend on how QImage spaces its lines, and a
    // failure names the row.
    for (int y = 0; y < kH; ++y)
      ASSERT_TRUE(std::equal(single.rgba.begin() + size_t(y) * kW * 4,
                             single.rgba.begin() + size_t(y + 1) * kW * 4, img.constScanLine(y)))
          << "frame " << k << " row " << y;
    // Equality alone would also hold if both pictures had ignored the transparency; a clear corner
    // rules that out.
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  }
  // Into an existing folder: its frames of the same names are replaced, others stay.
  fs::create_directories(dir_ / "old");
  std::ofstream(dir_ / "old" / "notes.txt") << "kept";
  ASSERT_EQ(Turn(Out("old/"), {"--frames", "2", "--axes", "z"}), 0);
  EXPECT_EQ(Listing(dir_ / "old"),
            (std::vector<std::string>{"frame0001.png", "frame0002.png", "notes.txt"}));
  // No work folder is left beside them.
  for (const std::string& n : Listing(dir_)) EXPECT_NE(n[0], '.') << n;
}

TEST_F(Turntable, VideosAreMadeByFfmpegAndReadBackByFfprobe) {
  // Skipped, not failed, where the programs are missing, since they are not part of this build.
  if (!FindOnPath("ffprobe") || !FindOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  // An odd size: MP4 scales it to the even size below, WebM keeps it exactly.
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* codec;
    int width, height;
  } cases[] = {{"spin.mp4", {}, "h264", kW, kH},
               {"spin.webm", {"--transparent"}, "vp9", kW, kH},
               {"odd.mp4", {"--size", "81x61"}, "h264", 80, 60},
               {"odd.webm", {"--size", "81x61"}, "vp9", 81, 61}};
  for (const Case& c : cases) {
    std::vector<std::string> extra{"--frames", "5", "--axes", "y"};
    // A case's own --size ends up after the one Turn adds, and replaces it.
    extra.insert(extra.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Turn(Out(c.name), extra), 0) << c.name;
    const auto [probe, status] = Shell(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,nb_read_frames -of csv=p=0 '" +
        Out(c.name) + "'");
    ASSERT_EQ(status, 0) << c.name;
    // With -count_frames ffprobe decodes the stream and reports the frames it really read, so the
    // first case gives "h264,96,72,5".
    EXPECT_EQ(probe, std::string(c.codec) + "," + std::to_string(c.width) + "," +
                         std::to_string(c.height) + ",5\n")
        << c.name;
  }
  // Scaled, not padded: the last row and column of the odd MP4 are no black border.
  const auto [corner, decoded] = Shell("ffmpeg -v error -i '" + Out("odd.mp4") +
                                       "' -frames:v 1 -vf crop=w=2:h=2:x=78:y=58 -f rawvideo "
                                       "-pix_fmt gray - | od -An -tu1");
  ASSERT_EQ(decoded, 0);
  // The crop takes the last two columns and rows of the 80x60 picture (78 + 2 and 58 + 2) as grey
  // bytes, and od prints them as numbers. stoi skips the leading blanks and reads the first; black
  // padding would be near 0.
  EXPECT_GT(std::stoi(corner), 40) << "a black corner: padding";
  for (const std::string& n : Listing(dir_)) EXPECT_NE(n[0], '.') << n;
}

TEST_F(Turntable, AVideoWithoutFfmpegIsRefusedNamingIt) {
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may make the pointer from getenv invalid.
  const std::string saved = old ? old : "";
  // This folder is never created, so no program can be found on the path.
  setenv("PATH", (dir_ / "empty").c_str(), 1);
  const int code = Turn(Out("spin.mp4"), {"--frames", "2", "--axes", "y"});
  // Restored before the checks, so a failing one cannot leave the later tests without their
  // programs.
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"spin.3dx"});
}

TEST_F(Turntable, AxesComeFromTheScreensaverSettingsElseZ) {
  ASSERT_EQ(Turn(Out("default/"), {"--frames", "2"}), 0);
  ASSERT_EQ(Turn(Out("z/"), {"--frames", "2", "--axes", "z"}), 0);
  // The second frame is compared because the first stands at 0 degrees, where the axis makes no
  // difference; with two frames the second is at 180.
  EXPECT_EQ(Bytes(dir_ / "default" / "frame0002.png"), Bytes(dir_ / "z" / "frame0002.png"));
  {
    // The inner block matters: QSettings writes its values out when destroyed, before the next run
    // reads them.
    QSettings s(QSettings::UserScope, "ScreenSave", "ScreenSave");
    s.setValue("Options/RotatedX", "1");
    s.setValue("Options/RotatedY", "0");
    s.setValue("Options/RotatedZ", "0");
    s.setValue("Options/Angel", "2");
  }
  ASSERT_EQ(Turn(Out("stored/"), {"--frames", "2"}), 0);
  ASSERT_EQ(Turn(Out("x/"), {"--frames", "2", "--axes", "x"}), 0);
  EXPECT_EQ(Bytes(dir_ / "stored" / "frame0002.png"), Bytes(dir_ / "x" / "frame0002.png"));
  // Shows that the stored axis was really used and that the check above did not pass because x and
  // z look alike here.
  EXPECT_NE(Bytes(dir_ / "stored" / "frame0002.png"), Bytes(dir_ / "z" / "frame0002.png"));
}

TEST_F(Turntable, BadInputIsRefusedWithNoFileMade) {
  // A folder under a valid GIF name, and below it a plain file that one case names as a folder:
  // outputs that cannot be made, though the arguments are well formed.
  fs::create_directories(dir_ / "isdir.gif");
  std::ofstream(dir_ / "afile") << "x";
  // A mesh file by its extension, read as a mesh, so its bad header is refused.
  std::ofstream(dir_ / "bad.ply") << "ply\nformat ascii 1.0\n";
  struct Case {
    std::string out;
    std::vector<std::string> extra;
    // The exit codes expected here: 2 for bad arguments, 3 for an output place that cannot be
    // used, 1 for a model or scene that cannot be read.
    int code;
  } cases[] = {
      {"a.webp", {"--frames", "0"}, 2},
      {"a.webp", {"--frames", "-3"}, 2},
      {"a.webp", {"--frames", "3601"}, 2},
      {"a.webp", {"--fps", "0"}, 2},
      {"a.webp", {"--fps", "-1"}, 2},
      {"a.webp", {"--fps", "fast"}, 2},
      {"a.webp", {"--axes", "w"}, 2},
      {"a.webp", {"--axes", "xx"}, 2},
      {"a.webp", {"--size", "0x10"}, 2},
      {"a.webp", {"--size", "-4x10"}, 2},
      {"a.webp", {"--size", "9000x10"}, 2},
      {"a.webp", {"--supersample", "0"}, 2},
      {"a.webp", {"--view", "sideways"}, 2},
      {"a.avi", {}, 2},
      {"noextension", {}, 2},
      {"a.gif", {"--quality", "50"}, 2},
      {"a.webp", {"--quality", "101"}, 2},
      {"a.mp4", {"--transparent"}, 2},
      {"missing/a.gif", {}, 3},
      {"isdir.gif", {}, 3},
      {"afile/", {}, 3},
      {"a.webp", {"--model", (dir_ / "bad.ply").string()}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> extra = c.extra;
    extra.insert(extra.end(), {"--axes", "z"});
    // A case about --axes must be the only one to give them, so the pair just added is cut off
    // again: {"--axes", "w", "--axes", "z"} shrinks back to its first two.
    if (!c.extra.empty() && c.extra[0] == "--axes") extra.resize(c.extra.size());
    EXPECT_EQ(Turn(Out(c.out), extra), c.code)
        << c.out << " " << (c.extra.empty() ? "" : c.extra[0]);
  }
  // The exact listing catches both a half-made output and a hidden work file.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"afile", "bad.ply", "isdir.gif", "spin.3dx"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "isdir.gif"));
  // Called directly, since Turn would pass the scene that exists.
  EXPECT_EQ(RunTurntableCommand({(dir_ / "none.3dx").string(), Out("a.gif")}), 1);
}

// The program run as a program: progress only on a terminal, and a signal mid-way leaves
// nothing behind.
TEST_F(Turntable, ProgressOnATerminalOnlyAndNothingLeftAfterASignal) {
  const std::string exe = ORVEL_SCENE_EXE;
  // Standard output is a pipe here and the error stream joins it, so an empty result means that
  // nothing was printed on either.
  const auto [quiet, status] = Shell("'" + exe + "' turntable '" + scene_ + "' '" + Out("q.gif") +
                                     "' --frames 3 --axes z --size 32x24 2>&1");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(quiet, "");

  int master = -1;
  // The child gets a new terminal as its input, output and error stream, and the parent reads the
  // other end through master.
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(exe.c_str(), exe.c_str(), "turntable", scene_.c_str(), Out("t.gif").c_str(), "--frames",
          "3", "--axes", "z", "--size", "32x24", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the exit handlers of the copied
    // test program, and 127 fails the status check.
    _exit(127);
  }
  // Read before waitpid, or the child could block on a full terminal buffer and never end. On
  // Linux the read fails once the child has closed its end, which also stops the loop.
  std::string shown;
  char buf[256];
  ssize_t n;
  while ((n = read(master, buf, sizeof buf)) > 0) shown.append(buf, size_t(n));
  int st = 0;
  waitpid(child, &st, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_NE(shown.find("кадр 1 из 3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("кадр 3 из 3"), std::string::npos) << shown;

  // One output of each kind: a single file, a frame folder and a video made through ffmpeg.
  for (const char* name : {"long.gif", "long/", "long.webm"}) {
    if (std::string(name) == "long.webm" && !FindOnPath("ffmpeg")) continue;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      // 3600 is the largest frame count accepted, so the work is still going on when the signal
      // comes; a run that had finished by then would fail the check below.
      execl(exe.c_str(), exe.c_str(), "turntable", scene_.c_str(), Out(name).c_str(), "--frames",
            "3600", "--axes", "z", "--size", "200x150", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    waitpid(pid, &st, 0);
    // The process must be seen to die of SIGTERM itself, not to exit with a code, so any clean-up
    // it does on the signal has to end in that same signal.
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << name;
  }
  // The two short GIFs stay, and neither a partial "long" output nor a hidden work file may stand
  // beside them.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"q.gif", "spin.3dx", "t.gif"}));
}

TEST_F(Turntable, TheModelIsDrawnAndTurnsWithTheObjects) {
  const fs::path model = dir_ / "tri.txt";
  // The points (0,0,0), (3,0,0) and (0,3,0) form a triangle to one side of the z axis, so half a
  // turn about z moves it visibly.
  std::ofstream(model) << "0 0.000000 0.000000 0.000000 \n0 3.000000 0.000000 0.000000 \n"
                          "0 0.000000 3.000000 0.000000 \n";
  ASSERT_EQ(Turn(Out("with/"), {"--frames", "2", "--axes", "z", "--model", model.string()}), 0);
  ASSERT_EQ(Turn(Out("without/"), {"--frames", "2", "--axes", "z"}), 0);
  // Both frames are at 0 degrees, so only the model can make them differ.
  EXPECT_NE(Bytes(dir_ / "with" / "frame0001.png"), Bytes(dir_ / "without" / "frame0001.png"));
  // A scene with no objects: the two frames differ only by the model's half turn.
  SceneRecord empty;
  empty.Signature = {'Z', 'V', 'N'};
  ASSERT_TRUE(WriteSceneFile(dir_ / "empty.3dx", empty));
  // Called directly because Turn always passes the fixture's scene; the size is the same as
  // Turn's.
  ASSERT_EQ(RunTurntableCommand({(dir_ / "empty.3dx").string(), Out("model/"), "--size", "96x72",
                                 "--frames", "2", "--axes", "z", "--model", model.string()}),
            0);
  EXPECT_NE(Bytes(dir_ / "model" / "frame0001.png"), Bytes(dir_ / "model" / "frame0002.png"));
  EXPECT_EQ(
      Turn(Out("bad/"), {"--frames", "2", "--axes", "z", "--model", (dir_ / "none.txt").string()}),
      1);
  // The model is missing, so the run must fail without leaving the output folder behind.
  EXPECT_FALSE(fs::exists(dir_ / "bad"));
}

}  // namespace
}  // namespace orvel
