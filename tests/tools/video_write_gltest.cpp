// orvel-scene turntable writing videos as a user meets it: on a small disk filled to many
// levels (the moment of ffmpeg's trailer among them) the old video stays byte for byte or
// a whole new one replaces it; kills at random moments leave no ffmpeg behind and nothing
// that the next good write does not remove.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "export/AnimationFile.h"
#include "scene/SceneFile.h"
#include "tests/fakes/FileFaults.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Processes whose command line names `text` (a folder of this test's own).
std::vector<pid_t> ProcessesNaming(const std::string& text) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    const std::string cmdline{std::istreambuf_iterator<char>(in), {}};
    if (cmdline.find(text) != std::string::npos && cmdline.find("ffmpeg") != std::string::npos)
      found.push_back(pid_t(std::stol(name)));
  }
  return found;
}

class VideoWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindOnPath("ffmpeg") || !FindOnPath("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    dir_ = fs::temp_directory_path() /
           ("orvel_video_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    SceneRecord s;
    s.Signature = {'Z', 'V', 'N'};
    s.CubeTable.Size[0] = 1.5f;
    s.CubeTable.X[0] = 2.5f;
    s.CubeTable.ScaleX[0] = s.CubeTable.ScaleY[0] = s.CubeTable.ScaleZ[0] = 1;
    s.CubeTable.Red[0] = 1;
    s.SphereTable.Radius[0] = 1;
    s.SphereTable.ScaleX[0] = s.SphereTable.ScaleY[0] = s.SphereTable.ScaleZ[0] = 1;
    s.SphereTable.Green[0] = 1;
    scene_ = dir_ / "spin.3dx";
    ASSERT_TRUE(WriteSceneFile(scene_, s));
    // A folder on PATH with ffmpeg alone: the check without ffprobe.
    fs::create_directories(dir_ / "bin");
    fs::create_symlink(*FindOnPath("ffmpeg"), dir_ / "bin" / "ffmpeg");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Starts orvel-scene turntable SCENE OUT ARGS... with PATH `path` (empty: ours).
  pid_t Start(const fs::path& out, std::vector<std::string> args, const std::string& path = "") {
    args.insert(args.begin(), {ORVEL_SCENE_EXE, "turntable", scene_.string(), out.string()});
    const pid_t pid = fork();
    if (pid == 0) {
      if (!path.empty()) setenv("PATH", path.c_str(), 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);  // ffmpeg's own complaints about the full disk
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  int Run(const fs::path& out, std::vector<std::string> args, const std::string& path = "") {
    const pid_t pid = Start(out, std::move(args), path);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Whether ffprobe reads `frames` frames from the video.
  bool Plays(const fs::path& video, int frames) {
    const std::string cmd =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames -of csv=p=0 '" +
        video.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[64] = {};
    const bool read = p && fgets(buf, sizeof buf, p);
    const int status = p ? pclose(p) : -1;
    return read && status == 0 && std::atoi(buf) == frames;
  }

  fs::path dir_, scene_;
};

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(VideoWrite, AFullDiskLeavesTheOldVideoOrAWholeNewOne) {
  // The demonstration scene: a video of some twenty pages.
  scene_ = ORVEL_DEMO_SCENE;
  const std::vector<std::string> newArgs = {"--frames", "24", "--size", "320x240", "--axes", "y"};
  for (const char* kind : {"mp4", "webm"}) {
    // The old video and the size the new one takes, made where there is room.
    const fs::path old = dir_ / (std::string("old.") + kind);
    const fs::path probe = dir_ / (std::string("probe.") + kind);
    ASSERT_EQ(Run(old, {"--frames", "3", "--size", "160x120"}), 0);
    ASSERT_EQ(Run(probe, newArgs), 0);
    const uint64_t pages = (fs::file_size(probe) + 4095) / 4096;
    ASSERT_GE(pages, 8u);
    fakes::SmallDisk disk(dir_ / "disk", int(4 * (pages + fs::file_size(old) / 4096) + 64));
    ORVEL_NEED_SMALL_DISK(disk);
    const fs::path out = dir_ / "disk" / (std::string("out.") + kind);
    for (const bool probed : {true, false}) {
      int made = 0, refused = 0;
      // Room in pages: none, a part, the last pages where only the trailer is left to
      // write, and enough; without ffprobe the levels about the trailer.
      std::vector<uint64_t> levels = {pages - 3, pages - 2, pages - 1, pages, 3 * pages};
      if (probed) levels.insert(levels.end(), {0, 1, pages / 2, pages + 1, pages + 3});
      for (uint64_t room : levels) {
        SCOPED_TRACE(std::string(kind) + (probed ? "" : " without ffprobe") + ", room " +
                     std::to_string(room) + " of " + std::to_string(pages) + " pages");
        fs::copy_file(old, out, fs::copy_options::overwrite_existing);
        disk.Fill(room * 4096);
        const int code = Run(out, newArgs, probed ? "" : (dir_ / "bin").string());
        if (code == 0) {
          ++made;
          EXPECT_TRUE(Plays(out, 24));
        } else {
          ++refused;
          EXPECT_EQ(code, 3);
          EXPECT_TRUE(Bytes(out) == Bytes(old)) << "the old video changed";
        }
        EXPECT_EQ(Names(dir_ / "disk"), (std::vector<std::string>{"filler", out.filename()}));
        disk.Empty();
      }
      EXPECT_GT(made, 0);
      EXPECT_GE(refused, probed ? 5 : 2);
    }
  }
}

// The tool killed at random moments, also once its hidden file exists: ffmpeg ends with it,
// and after the grace for live writers the next good write leaves only the outputs.
TEST_F(VideoWrite, KillsAtRandomMomentsLeaveNoFfmpegAndNothingAfterTheNextWrite) {
  const fs::path work = dir_ / "work";
  std::mt19937 random(20270104);
  int leftBehind = 0;
  const char* outputs[] = {"out.mp4", "out.webm", "frames/"};
  for (const char* o : outputs) {
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(std::string(o) + " kill " + std::to_string(k));
      const size_t before = Names(work).size();
      const pid_t pid = Start(work / o, {"--frames", "400", "--size", "640x480"});
      // Half the kills wait for the hidden file first; the others come at any moment.
      if (k % 2 == 0) {
        for (int wait = 0; wait < 300 && Names(work).size() <= before; ++wait)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 900));
      ASSERT_EQ(kill(pid, SIGKILL), 0);
      ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
      // ffmpeg is killed with the tool (a dying process lingers for a moment).
      std::vector<pid_t> alive;
      for (int wait = 0; wait < 10; ++wait) {
        alive = ProcessesNaming(work.string());
        if (alive.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(alive.empty()) << "ffmpeg outlived the tool";
      for (pid_t p : alive) kill(p, SIGKILL);
    }
    for (const std::string& n : Names(work)) leftBehind += n[0] == '.';
  }
  EXPECT_GT(leftBehind, 0) << "no kill came while a hidden file existed";
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));  // past the grace
  for (const char* o : outputs)
    ASSERT_EQ(Run(work / o, {"--frames", "3", "--size", "64x48"}), 0) << o;
  EXPECT_EQ(Names(work), (std::vector<std::string>{"frames", "out.mp4", "out.webm"}));
  EXPECT_TRUE(Plays(work / "out.mp4", 3));
}

}  // namespace
}  // namespace orvel
