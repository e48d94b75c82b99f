// Model file reading speed on a generated 64 MB file of well-formed rows, against
// std::from_chars over the same numbers.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "exchange/ModelFile.h"
#include "render/Model.h"
#include "render/ModelLoad.h"

namespace {

using namespace orvel;

constexpr std::size_t kBytes = 64u << 20;

// Rows "flag x y z \n": flags 0, 2 and 1, coordinates with six decimals (a row is about
// 34 bytes: the reader holds one row for every 32 bytes of the file).
const std::string& ModelText() {
  static const std::string text = [] {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::string s;
    s.reserve(kBytes + 128);
    char line[128];
    while (s.size() < kBytes) {
      const int flag = std::array{0, 0, 0, 2, 2, 1}[rng() % 6];
      const double x = coord(rng), y = coord(rng), z = coord(rng);
      const int n = std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f \n", flag, x, y, z);
      s.append(line, std::size_t(n));
    }
    return s;
  }();
  return text;
}

void BM_ReadModel_Bytes(benchmark::State& state) {
  const std::string& text = ModelText();
  for (auto _ : state) {
    ModelData data;
    if (!ReadModel(text, data)) return state.SkipWithError("the model did not read");
    benchmark::DoNotOptimize(data.Rows.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// From the file, as the menu command loads it (the file sits in the page cache).
void BM_LoadModelFile(benchmark::State& state) {
  const std::string& text = ModelText();
  const auto path = std::filesystem::temp_directory_path() / "orvel_read_bench.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
  }
  for (auto _ : state) {
    if (!LoadModelFile(path)) return state.SkipWithError("the model did not load");
    benchmark::DoNotOptimize(ModelRows.data());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The conversion alone: every number of the text through std::from_chars, summed.
void BM_FromChars_SameNumbers(benchmark::State& state) {
  const std::string& text = ModelText();
  for (auto _ : state) {
    const char* p = text.data();
    const char* const end = p + text.size();
    double sum = 0;
    while (p < end) {
      if (*p == '\n' || *p == ' ') {
        ++p;
        continue;
      }
      double v = 0;
      const auto r = std::from_chars(p, end, v);
      sum += v;
      p = r.ptr + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_ReadModel_Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars_SameNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
