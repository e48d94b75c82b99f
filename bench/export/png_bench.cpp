// PNG encoding of a drawn picture, the demo scene as the renderer draws it at 640x480 and
// 1920x1080 (grid on): Qt's PNG writer at its default level and at zlib's fastest level
// (its quality 80), against the programs' own writer (libpng at the fastest level, through
// EncodePicture), with each file's size. Interleaved
// repetitions, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <map>
#include <memory>
#include <utility>

#include "bench/render/BenchSupport.h"
#include "export/PictureFile.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;

// The demo scene's picture at `width` x `height`, drawn once per size.
const RgbaImage& DemoPicture(int width, int height) {
  static std::map<std::pair<int, int>, RgbaImage> pictures;
  auto it = pictures.find({width, height});
  if (it != pictures.end()) return it->second;
  RgbaImage& out = pictures[{width, height}];
  Result<SceneRecord> scene = ReadSceneFile(ORVEL_SOURCE_DIR "/examples/demo.3dx");
  if (!scene) return out;
  ResetSharedState();
  Scene = scene.value();
  bench::RendererView drawn(width, height);
  LumenOffscreen& view = drawn.view;
  if (!view.DrawFrame() || !view.DrawFrame()) return out;
  const Result<RgbImage> rgb = view.ReadFrame();
  if (!rgb) return out;
  out.width = width, out.height = height;
  for (std::size_t i = 0; i < rgb.value().rgb.size(); i += 3)
    out.rgba.insert(out.rgba.end(),
                    {rgb.value().rgb[i], rgb.value().rgb[i + 1], rgb.value().rgb[i + 2], 255});
  return out;
}

// range(0): 0 for Qt's default level, 1 for Qt at the fastest, 2 for the programs' writer;
// range(1), range(2): the size.
void BM_Png(benchmark::State& state) {
  const RgbaImage& p = DemoPicture(int(state.range(1)), int(state.range(2)));
  if (p.rgba.empty()) return state.SkipWithError("no picture");
  const QImage image =
      QImage(p.rgba.data(), p.width, p.height, p.width * 4, QImage::Format_RGBA8888)
          .convertToFormat(QImage::Format_RGB888);
  qint64 bytes = 0;
  for (auto _ : state) {
    if (state.range(0) == 2) {
      auto png = EncodePicture(p, PictureFormat::kPng, false);
      if (!png) return state.SkipWithError("PNG not written");
      bytes = qint64(png.value().size());
      continue;
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (state.range(0) == 1) writer.setQuality(80);
    if (!writer.write(image)) return state.SkipWithError("PNG not written");
    bytes = out.size();
  }
  state.counters["bytes"] = double(bytes);
  state.SetLabel(state.range(0) == 2   ? "the programs' writer"
                 : state.range(0) == 1 ? "Qt, fastest level"
                                       : "Qt's default level");
}

BENCHMARK(BM_Png)
    ->Args({0, 640, 480})
    ->Args({1, 640, 480})
    ->Args({2, 640, 480})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Args({2, 1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
