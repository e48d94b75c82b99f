// The frame's list of calls: recording and comparing, one visit for every kind of call.
#include "render/FrameList.h"

namespace orvel {

void FrameList::Add(const CanvasCall& call) {
  std::visit([this](const auto& c) { calls_.emplace_back(c); }, call);
}

bool FrameList::operator==(const FrameList& o) const {
  if (calls_.size() != o.calls_.size()) return false;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const FrameCall &a = calls_[i], &b = o.calls_[i];
    if (a.index() != b.index()) return false;
    const bool same = std::visit(
        [&b](const auto& x) { return SameCall(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
    if (!same) return false;
  }
  return true;
}

}  // namespace orvel
