// Costs of the turntable: the 36 frames of the demo scene at 640x480 drawn and read back
// in one context, each encoder alone on those same 36 frames (with its file's bytes per
// frame), and the whole subcommand writing each kind, so the whole can be set against its
// parts. Also one 1920x1080 picture of the start-up view with supersampling 1 and 4.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/AnimationFile.h"
#include "export/GifAnimation.h"
#include "export/Picture.h"
#include "export/WebpAnimation.h"
#include "render/LumenOffscreen.h"
#include "saver/mConstants.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/StartupView.h"
#include "tools/TurntableCommand.h"
#include "tools/TurntableView.h"

namespace {

using namespace orvel;
namespace fs = std::filesystem;

constexpr int kFrames = 36, kW = 640, kH = 480;

void LoadDemo() {
  ResetSharedState();
  Scene = ReadSceneFile(ORVEL_DEMO_SCENE).value();
}

PictureOptions Frame() {
  PictureOptions o;
  o.width = kW, o.height = kH;
  return o;
}

// The 36 frames, drawn once for the encoder benchmarks.
const std::vector<RgbaImage>& Frames() {
  static const std::vector<RgbaImage> frames = [] {
    LoadDemo();
    tool::TurntableView view(64, 48);
    (void)view.Prepare(tool::kSaverView, {0, 1, 0});
    std::vector<RgbaImage> all;
    for (int k = 0; k < kFrames; ++k) {
      view.SetAngle(tool::TurntableAngle(k, kFrames));
      all.push_back(DrawPicture(view.View(), Frame()).value());
    }
    return all;
  }();
  return frames;
}

void BM_DrawAndRead36(benchmark::State& state) {
  LoadDemo();
  tool::TurntableView view(64, 48);
  if (!view.Prepare(tool::kSaverView, {0, 1, 0})) state.SkipWithError("no GL");
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) {
      view.SetAngle(tool::TurntableAngle(k, kFrames));
      auto f = DrawPicture(view.View(), Frame());
      benchmark::DoNotOptimize(f);
    }
  }
}
BENCHMARK(BM_DrawAndRead36)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Make>
void Encode(benchmark::State& state, Make make) {
  const auto& frames = Frames();
  size_t bytes = 0;
  for (auto _ : state) {
    auto enc = make();
    for (const RgbaImage& f : frames) (void)enc->Add({f.width, f.height, f.rgba});
    auto out = enc->Finish();
    bytes = out ? out.value().size() : 0;
  }
  state.counters["bytes_per_frame"] = double(bytes) / kFrames;
}

void BM_EncodeWebpLossless36(benchmark::State& state) {
  Encode(state, [] {
    return std::move(NewWebpAnimation(kW, kH, {30, false}, std::nullopt)).value();
  });
}
void BM_EncodeWebpQ80_36(benchmark::State& state) {
  Encode(state, [] { return std::move(NewWebpAnimation(kW, kH, {30, false}, 80)).value(); });
}
void BM_EncodeGif36(benchmark::State& state) {
  Encode(state, [] { return std::move(NewGifAnimation(kW, kH, {30, false})).value(); });
}
BENCHMARK(BM_EncodeWebpLossless36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeWebpQ80_36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeGif36)->Unit(benchmark::kMillisecond)->UseRealTime();

// An output kind's encoder (or writer) alone on the same frames, through the same file
// layer the subcommand uses.
void EncodeFile(benchmark::State& state, const std::string& name) {
  const auto& frames = Frames();
  const fs::path dir = fs::temp_directory_path() / ("orvel_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string out = (dir / name).string();
  const auto kind = AnimationKindOfName(out);
  AnimationSettings s;
  s.width = kW, s.height = kH;
  for (auto _ : state) {
    auto file = OpenAnimationFile(out, *kind, s);
    if (!file) {
      state.SkipWithError(file.error().c_str());
      break;
    }
    for (const RgbaImage& f : frames) (void)file.value()->Add({f.width, f.height, f.rgba});
    (void)file.value()->Commit();
  }
  std::error_code ec;
  uintmax_t bytes = 0;
  if (fs::is_directory(out, ec)) {
    for (const auto& e : fs::directory_iterator(out)) bytes += e.file_size();
  } else {
    bytes = fs::file_size(out, ec);
  }
  state.counters["bytes_per_frame"] = double(bytes) / kFrames;
  fs::remove_all(dir, ec);
}
void BM_EncodePngFolder36(benchmark::State& state) { EncodeFile(state, "frames/"); }
void BM_EncodeMp4_36(benchmark::State& state) { EncodeFile(state, "spin.mp4"); }
void BM_EncodeWebm36(benchmark::State& state) { EncodeFile(state, "spin.webm"); }
BENCHMARK(BM_EncodePngFolder36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeMp4_36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeWebm36)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole subcommand, in this process: scene read, GL set-up, 36 frames, encoding, write.
void Whole(benchmark::State& state, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orvel_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string out = (dir / name).string();
  // The process's EGL display and root context, which every command in it shares.
  if (!OffscreenFramebufferLimit()) state.SkipWithError("no GL");
  for (auto _ : state) {
    const int code = RunTurntableCommand({ORVEL_DEMO_SCENE, out, "--axes", "y"});
    if (code != 0) state.SkipWithError("turntable failed");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
void BM_TurntableWebp(benchmark::State& state) { Whole(state, "spin.webp"); }
void BM_TurntableGif(benchmark::State& state) { Whole(state, "spin.gif"); }
void BM_TurntablePngFolder(benchmark::State& state) { Whole(state, "frames/"); }
void BM_TurntableMp4(benchmark::State& state) { Whole(state, "spin.mp4"); }
BENCHMARK(BM_TurntableWebp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurntableGif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurntablePngFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurntableMp4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 1920x1080 picture of the start-up view, supersampled n times.
void BM_Picture1080(benchmark::State& state) {
  LoadDemo();
  tool::StartupView view(64, 48);
  if (!view.Draw(0, true)) state.SkipWithError("no GL");
  PictureOptions o;
  o.width = 1920, o.height = 1080, o.supersample = int32_t(state.range(0));
  for (auto _ : state) {
    auto p = DrawPicture(view.View(), o);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_Picture1080)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
