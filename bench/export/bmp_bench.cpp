// Time of the BMP snapshot of a drawn view at 640x480 and 1920x1080: SaveViewBMP (one
// buffer of the whole file, read into and turned in place, written through a temporary
// file) against the former way (a zeroed pixel buffer, then a second zeroed buffer for the
// encoded file), both writing the same bytes the same way; and the two ways without the
// file write, which leaves the cost of the buffers.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "export/BmpEncoder.h"
#include "export/SaveViewBMP.h"
#include "render/LumenOffscreen.h"
#include "scene/AtomicWrite.h"

namespace {

using namespace orvel;
namespace fs = std::filesystem;

struct Events final : LumenEvents {
  void Draw() override {
    // Something in every pixel: a gradient of triangles over the clear colour.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0), glVertex2f(-1, -1);
    glColor3f(0, 1, 0), glVertex2f(1, -1);
    glColor3f(0, 0, 1), glVertex2f(1, 1);
    glColor3f(1, 1, 0), glVertex2f(-1, -1);
    glColor3f(0, 1, 1), glVertex2f(1, 1);
    glColor3f(1, 0, 1), glVertex2f(-1, 1);
    glEnd();
  }
};

// A view of the benchmark's size with its frame drawn and its context current.
LumenOffscreen& ViewOf(int width, int height) {
  static std::unique_ptr<LumenOffscreen> view;
  static Events events;
  if (!view || view->ViewWidth() != width || view->ViewHeight() != height) {
    view = std::make_unique<LumenOffscreen>(width, height);
    view->SetEvents(&events);
    view->InitGraphics();
  }
  if (!view->DrawFrame()) view.reset();
  return *view;
}

// The former snapshot: the pixels into a zeroed buffer, the file into another.
Result<std::vector<uint8_t>> TwoBuffers(int32_t width, int32_t height) {
  const std::size_t stride = std::size_t(BmpRowStride(width));
  std::vector<uint8_t> pixels(stride * std::size_t(height), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return EncodeBmp(width, height, pixels);
}

// Ours without the file: one buffer read into and turned in place.
std::unique_ptr<uint8_t[]> OneBuffer(int32_t width, int32_t height, std::size_t& size) {
  size = BmpFileSize(width, height).value();
  std::unique_ptr<uint8_t[]> file(new uint8_t[size]);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, file.get() + kBmpHeaderBytes);
  if (!EncodeBmpInPlace(width, height, std::span<uint8_t>(file.get(), size))) file.reset();
  return file;
}

fs::path Target(const char* name) { return fs::temp_directory_path() / name; }

std::vector<uint8_t> FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_SaveViewBMP(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  LumenOffscreen& view = ViewOf(w, h);
  const fs::path ours = Target("orvel_bmp_bench_ours.bmp");
  const fs::path former = Target("orvel_bmp_bench_former.bmp");
  // The same file both ways.
  if (!mSaveBMP::SaveViewBMP(ours.string(), 0, 0, w, h)) return state.SkipWithError("no save");
  const auto two = TwoBuffers(w, h);
  if (!two || !WriteFileAtomically(former, two.value()))
    return state.SkipWithError("no former save");
  state.counters["same_file"] = FileBytes(ours) == FileBytes(former);
  for (auto _ : state)
    if (!mSaveBMP::SaveViewBMP(ours.string(), 0, 0, w, h)) return state.SkipWithError("failed");
  fs::remove(ours);
  fs::remove(former);
}

void BM_SaveViewBMP_TwoBuffers(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  ViewOf(w, h);
  const fs::path former = Target("orvel_bmp_bench_former.bmp");
  for (auto _ : state) {
    const auto file = TwoBuffers(w, h);
    if (!file || !WriteFileAtomically(former, file.value())) return state.SkipWithError("failed");
  }
  fs::remove(former);
}

void BM_ReadAndEncode_OneBuffer(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  ViewOf(w, h);
  for (auto _ : state) {
    std::size_t size = 0;
    auto file = OneBuffer(w, h, size);
    benchmark::DoNotOptimize(file.get());
  }
}

void BM_ReadAndEncode_TwoBuffers(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  ViewOf(w, h);
  for (auto _ : state) {
    auto file = TwoBuffers(w, h);
    benchmark::DoNotOptimize(file.value().data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_SaveViewBMP)->Apply(Sizes);
BENCHMARK(BM_SaveViewBMP_TwoBuffers)->Apply(Sizes);
BENCHMARK(BM_ReadAndEncode_OneBuffer)->Apply(Sizes);
BENCHMARK(BM_ReadAndEncode_TwoBuffers)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
