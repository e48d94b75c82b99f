// A generated model file for the benchmarks: strips and fans of 3 to 40 points mixed at
// random, each group followed by the row that ends it, coordinates signed with six
// decimals (a
// row is about 34 bytes), written once per size into the temporary folder.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace orvel::bench {

// The path of a model file of `points` rows, made if it is not there yet.
inline std::filesystem::path ModelFileOf(long points) {
  namespace fs = std::filesystem;
  const fs::path path =
      fs::temp_directory_path() / ("orvel_bench_model_" + std::to_string(points) + ".txt");
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  const fs::path part = path.string() + ".part" + std::to_string(::getpid());
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return {};
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> place(-4, 4);
  long i = 0;
  while (i < points) {
    const bool strip = rng() % 2 == 0;
    const int n = 3 + int(rng() % 38);
    const double ox = place(rng), oy = place(rng), oz = place(rng) / 2;
    for (int k = 0; k < n && i < points; ++k, ++i) {
      double x = ox, y = oy;
      if (strip) {
        x += (k / 2) * 0.02, y += (k % 2) * 0.02;
      } else if (k > 0) {
        x += 0.02 * std::cos(k * 0.15), y += 0.02 * std::sin(k * 0.15);
      }
      std::fprintf(f, "%d %+.6f %+.6f %+.6f \n", strip ? 0 : 2, x, y, oz);
    }
    if (i < points) std::fprintf(f, "1 +0.000000 +0.000000 +0.000000 \n"), ++i;
  }
  const bool ok = std::fclose(f) == 0;
  if (!ok) return {};
  fs::rename(part, path, ec);
  return ec ? fs::path{} : path;
}

}  // namespace orvel::bench
