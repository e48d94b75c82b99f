// Peak memory and time of writing one large PNG picture of the demo scene: drawn whole and
// then encoded (what the picture export did), or written row by row as each row of tiles
// is drawn (what it does now). One way a run, in its own process, so each peak is its own:
//   export_picture_memory whole|rows WIDTH HEIGHT SMOOTHING OUT.png
// prints "whole 8192x8192 4x: peak 1234 MB, 56.7 s, 12345678 bytes". picture_memory.sh
// runs the two ways interleaved.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/render/BenchSupport.h"
#include "export/Picture.h"
#include "export/PictureFile.h"
#include "export/PngRows.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "scene/AtomicWrite.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"

using namespace orvel;

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s whole|rows WIDTH HEIGHT SMOOTHING OUT.png\n", argv[0]);
    return 2;
  }
  const std::string way = argv[1];
  PictureOptions o;
  o.width = std::atoi(argv[2]), o.height = std::atoi(argv[3]);
  o.supersample = std::atoi(argv[4]);
  // Followed as the editor follows a long picture: tiles of at most kMaxTileSide.
  o.progress = [](int32_t, int32_t) { return true; };
  const std::filesystem::path out = argv[5];

  Result<SceneRecord> scene = ReadSceneFile(ORVEL_SOURCE_DIR "/examples/demo.3dx");
  if (!scene) return std::fprintf(stderr, "%s\n", scene.error().c_str()), 1;
  ResetSharedState();
  Scene = scene.value();
  bench::RendererView drawn(640, 480);
  LumenOffscreen& view = drawn.view;
  if (!view.DrawFrame()) return std::fprintf(stderr, "no GL\n"), 1;

  const auto start = std::chrono::steady_clock::now();
  Status st = Status::Ok();
  if (way == "whole") {
    auto picture = DrawPicture(view, o);
    auto bytes = picture ? EncodePicture(picture.value(), PictureFormat::kPng, false)
                         : Result<std::vector<uint8_t>>::Fail(picture.fault());
    st = bytes ? WriteFileAtomically(out, bytes.value()) : Status::Fail(bytes.fault());
  } else {
    st = WriteFileAtomically(out, [&](const ByteWrite& write) {
      PngRowWriter png(o.width, o.height, false, write);
      return DrawPictureRows(view, o,
                             [&png](const RgbaImage& rows, int32_t) { return png.AddRows(rows); });
    });
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!st) return std::fprintf(stderr, "%s\n", st.error().c_str()), 1;
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  std::error_code ec;
  std::printf("%s %dx%d %dx: peak %ld MB, %.1f s, %ju bytes\n", way.c_str(), o.width, o.height,
              o.supersample, use.ru_maxrss / 1024, seconds,
              std::uintmax_t(std::filesystem::file_size(out, ec)));
  return 0;
}
