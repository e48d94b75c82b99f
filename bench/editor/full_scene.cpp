// Writes the benchmarks' full scene (99 objects) to the scene file named by its argument,
// for the editor benchmarks to open.
#include <cstdio>

#include "bench/render/FullScene.h"
#include "scene/SceneFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.3dx\n", argv[0]);
    return 2;
  }
  const orvel::Status s = orvel::WriteSceneFile(argv[1], orvel::bench::FullScene());
  if (!s) {
    std::fprintf(stderr, "%s: %s\n", argv[1], s.error().c_str());
    return 1;
  }
  return 0;
}
