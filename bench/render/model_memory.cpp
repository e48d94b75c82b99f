// Memory and load speed of the imported model, in a fresh process: the resident size the
// model adds after the load and after its first frame (bytes per point over the process's
// size before the load), the process's peak during each against its size after the load
// and after the frame, and the load's speed through LoadModelFile (the menu command's
// reader, the file in the page cache).
// Prints one line of key=value pairs; model_memory.sh runs it repeatedly and sums up. With
// --large-pages as a second argument the rows are asked for in 2 MB pages.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/render/BenchSupport.h"
#include "bench/render/ModelFileMaker.h"
#include "exchange/ModelFile.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

// VmRSS or VmHWM of this process, in bytes.
long StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(k, 0) == 0) return std::atol(line.c_str() + k.size()) * 1024;
  return -1;
}

// Starts a new peak: the high-water mark drops to the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  const long points = argc > 1 ? std::atol(argv[1]) : 5000000;
  if (argc > 2 && std::string(argv[2]) == "--large-pages") SetLargePages(true);
  const std::filesystem::path file = ModelFileOf(points);
  if (file.empty()) return std::fprintf(stderr, "cannot make the model file\n"), 1;
  const double fileBytes = double(std::filesystem::file_size(file));
  {
    // Into the page cache, as a file the user has just saved.
    std::ifstream in(file, std::ios::binary);
    std::string piece(1 << 20, '\0');
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0) {
    }
  }

  LumenOffscreen view(1280, 720);
  DesignPanel panel;  // a fresh main window: nothing selected
  FrameEvents events;
  CXXX renderer(view, panel);
  events.initGL = [&] { renderer.InitGL(); };
  events.draw = [&] {
    if (ModelLoaded == kTrue) renderer.LoadedModel();
  };
  view.SetEvents(&events);
  view.InitGraphics();
  if (!view.LastError().empty() || !view.DrawFrame())
    return std::fprintf(stderr, "no offscreen GL\n"), 1;
  glFinish();

  const long before = StatusBytes("VmRSS");
  ResetPeak();
  const auto t0 = std::chrono::steady_clock::now();
  const Status st = LoadModelFile(file);
  const auto t1 = std::chrono::steady_clock::now();
  if (!st) return std::fprintf(stderr, "load failed: %s\n", st.error().c_str()), 1;
  ModelLoaded = kTrue;
  const long afterLoad = StatusBytes("VmRSS");
  const long peakLoad = StatusBytes("VmHWM");

  ResetPeak();
  const auto t2 = std::chrono::steady_clock::now();
  const Status drawn = view.DrawFrame();
  glFinish();
  if (!drawn) return std::fprintf(stderr, "frame failed: %s\n", drawn.error().c_str()), 1;
  const auto t3 = std::chrono::steady_clock::now();
  const long afterFrame = StatusBytes("VmRSS");
  const long peakFrame = StatusBytes("VmHWM");

  const double loadS = std::chrono::duration<double>(t1 - t0).count();
  const double frameS = std::chrono::duration<double>(t3 - t2).count();
  const double p = double(points);
  std::printf(
      "points=%ld file_mb=%.1f load_ms=%.1f load_mb_s=%.0f first_frame_ms=%.1f "
      "load_b_per_point=%.1f frame_b_per_point=%.1f load_peak_over_load=%.3f "
      "load_peak_over_frame=%.3f frame_peak_over_frame=%.3f rss_before_mb=%.1f "
      "rss_after_mb=%.1f peak_mb=%.1f\n",
      points, fileBytes / 1e6, loadS * 1e3, fileBytes / 1e6 / loadS, frameS * 1e3,
      double(afterLoad - before) / p, double(afterFrame - before) / p,
      double(peakLoad) / double(afterLoad), double(peakLoad) / double(afterFrame),
      double(peakFrame) / double(afterFrame), double(before) / 1e6, double(afterFrame) / 1e6,
      double(std::max(peakLoad, peakFrame)) / 1e6);
  return 0;
}
