// One frame's drawing as a list of calls, taken where the renderers meet the view: the
// calls of its canvas and the view's own set-up of the frame (size, camera, light), its
// camera tool turn and its grid, each with its arguments. Two lists compare equal when they
// would draw the same picture into the same GL state, so a frame equal to the one on
// screen need not be drawn again.
#pragma once

#include <cstddef>
#include <vector>

#include "render/Canvas.h"

namespace orvel {

namespace draw {

// The view's own calls, with their numbers (laid out by the view).
struct FrameStart {
  static constexpr const char* kName = "FrameStart";
  std::vector<double> numbers;
  auto Fields() const { return std::tie(numbers); }
};
struct ToolTurn {
  static constexpr const char* kName = "ToolTurn";
  std::vector<double> numbers;
  auto Fields() const { return std::tie(numbers); }
};
struct Grid {
  static constexpr const char* kName = "Grid";
  std::vector<double> numbers;
  auto Fields() const { return std::tie(numbers); }
};
struct FrameEnd {
  static constexpr const char* kName = "FrameEnd";
  auto Fields() const { return std::tie(); }
};

}  // namespace draw

// One call of a recorded frame: a canvas call or one of the view's own.
using FrameCall =
    CanvasCallsAnd<draw::FrameStart, draw::ToolTurn, draw::Grid, draw::FrameEnd>::type;

class FrameList {
 public:
  void Clear() { calls_.clear(); }
  // A call of the canvas, as it was made.
  void Add(const CanvasCall& call);
  // One of the view's own calls.
  void AddViewCall(FrameCall call) { calls_.push_back(std::move(call)); }

  const std::vector<FrameCall>& Calls() const { return calls_; }

  // Hands each call to `visit`, as its own type.
  template <class F>
  void Visit(F&& visit) const {
    for (const FrameCall& c : calls_) std::visit(visit, c);
  }

  // Same calls with the same arguments, bit for bit.
  bool operator==(const FrameList& other) const;

 private:
  std::vector<FrameCall> calls_;
};

}  // namespace orvel
