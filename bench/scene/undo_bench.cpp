// Cost the undo history adds to the editor: its look after every frame at a full scene
// (all 51 slots of every table in use, every text filled), with nothing changed and with
// one field changed as a bar drag changes it each frame; and one undo with its redo.
#include <benchmark/benchmark.h>

#include <string>

#include "scene/UndoHistory.h"

namespace {

using namespace orvel;

SceneRecord FullScene() {
  SceneRecord s;
  SceneRecord::VisitTables(s, [](const char*, auto& table) {
    using T = std::decay_t<decltype(table)>;
    T::Visit(table, [](const char*, auto& slots) {
      for (int i = 0; i < kSlots; ++i) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slots[i])>, std::string>)
          slots[i] = "T" + std::to_string(i);
        else
          slots[i] = static_cast<std::decay_t<decltype(slots[i])>>(1 + i % 7);
      }
    });
  });
  return s;
}

void LookUnchanged(benchmark::State& state) {
  SceneRecord scene = FullScene();
  UndoHistory history([] { return int64_t(0); });
  const LiveEditState live{scene, 1, 3, 16, 16};
  history.Reset(live);
  for (auto _ : state) history.Observe(live);
}
BENCHMARK(LookUnchanged);

void LookAfterADragFrame(benchmark::State& state) {
  SceneRecord scene = FullScene();
  int64_t now = 0;
  UndoHistory history([&] { return now; });
  const LiveEditState live{scene, 1, 3, 16, 16};
  history.Reset(live);
  history.Touch(3, live);
  float r = 1;
  for (auto _ : state) {
    scene.SphereTable.Radius[3] = (r += 0.01f);
    history.Observe(live);
  }
}
BENCHMARK(LookAfterADragFrame);

void UndoAndRedo(benchmark::State& state) {
  SceneRecord scene = FullScene();
  UndoHistory history([] { return int64_t(0); });
  history.Reset({scene, 1, 3, 16, 16});
  history.BeginAction({scene, 1, 3, 16, 16});
  scene.ConeTable.Height[5] = 9;
  history.Observe({scene, 1, 3, 16, 16});
  for (auto _ : state) {
    std::optional<EditState> back = history.Undo({scene, 1, 3, 16, 16});
    scene = back->Scene;
    std::optional<EditState> again = history.Redo({scene, 1, 3, 16, 16});
    scene = again->Scene;
  }
}
BENCHMARK(UndoAndRedo);

}  // namespace

BENCHMARK_MAIN();
