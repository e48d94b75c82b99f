// The frame's list of calls: equal frames compare equal, any difference in a call, an
// argument, a text or a model's generation makes them differ; a canvas call is kept as it
// was made.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/FrameList.h"

namespace orvel {
namespace {

// A canvas that adds its calls to a list, as a view records its frame.
class ListCanvas final : public Canvas {
 public:
  explicit ListCanvas(FrameList& list) : list_(list) {}
  // The canvas calls made in these tests arrive here as one CanvasCall each, so this single
  // override records them all.
  void Call(const CanvasCall& call) override { list_.Add(call); }

 private:
  // Not owned: the list must outlive the canvas.
  FrameList& list_;
};

ModelGroups Groups() {
  // Static because the result keeps a pointer to the rows after the function returns. Two results
  // therefore share the same rows and differ only in being separate objects.
  static const ModelRow rows[4];
  ModelGroups g;
  g.Rows = rows;
  g.Groups.push_back({0x0005, 1, 1, 2, 0, 3});
  g.LastRow = 2;
  return g;
}

// A frame as a renderer would record it, with one thing changed by `change` (if given).
FrameList Frame(const std::function<void(int step, Canvas&)>& change = nullptr) {
  // One object for all frames, so two unchanged frames name the same groups, and it outlives the
  // lists returned.
  static const ModelGroups groups = Groups();
  FrameList l;
  ListCanvas c(l);
  // Step k comes just before the canvas call of that position, counted from 0; step 4 follows the
  // last one, still ahead of the frame's end.
  auto step = [&](int k) {
    if (change) change(k, c);
  };
  // The frame's start and end are the view's own calls, so they go to the list directly and not
  // through the canvas.
  l.AddViewCall(draw::FrameStart{{640, 480, 0, 0.3, 0.3, 0.3}});
  step(0);
  c.Color3d(0.5, 0.25, 1);
  step(1);
  c.SolidTorus(0.5, 1, 8, 12);
  step(2);
  c.DrawText3D(1, "Привет", 0, 0, 0, 1.5, 0xFF);
  step(3);
  c.DrawModelGroups(groups, 7);
  step(4);
  l.AddViewCall(draw::FrameEnd{});
  return l;
}

TEST(FrameList, TheSameFrameComparesEqual) {
  EXPECT_TRUE(Frame() == Frame());
  FrameList nan;
  // A NaN is unequal to itself as a number, so the copy below matches only if the comparison looks
  // at bits.
  ListCanvas(nan).Color3f(std::nanf(""), 0, 0);
  FrameList nan2 = nan;
  EXPECT_TRUE(nan == nan2) << "the same bits are the same frame";
  FrameList a = Frame(), b = Frame();
  b.Clear();
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(b == FrameList());
}

TEST(FrameList, AnyDifferenceMakesFramesDiffer) {
  static const ModelGroups otherGroups = Groups();
  struct Case {
    const char* name;
    int step;
    std::function<void(Canvas&)> add;
  };
  const Case cases[] = {
      {"an extra call", 1, [](Canvas& c) { c.PushMatrix(); }},
      {"a number", 0, [](Canvas& c) { c.Rotatef(30, 0, 1, 0); }},
      {"a primitive", 2, [](Canvas& c) { c.WireTorus(0.5, 1, 8, 12); }},
      {"a text", 3, [](Canvas& c) { c.DrawText3D(1, "Привет!", 0, 0, 0, 1.5, 0xFF); }},
      {"a model's groups", 4, [](Canvas& c) { c.DrawModelGroups(otherGroups, 7); }},
  };
  for (const Case& k : cases) {
    // The callback runs at all five steps but adds its call at one, so the changed frame is one
    // call longer than the plain one.
    const FrameList changed = Frame([&](int step, Canvas& c) {
      if (step == k.step) k.add(c);
    });
    EXPECT_FALSE(changed == Frame()) << k.name;
  }
  // One argument changed in place.
  auto one = [](const std::function<void(Canvas&)>& draw) {
    // Lists made here hold a single call, so the pairs below have equal length and can differ only
    // in that call.
    FrameList l;
    ListCanvas c(l);
    draw(c);
    return l;
  };
  const FrameList a = one([](Canvas& c) { c.Color3d(0.5, 0.25, 1); });
  EXPECT_FALSE(a == one([](Canvas& c) { c.Color3d(0.5, 0.25, 0.999); }));
  // 0.5, 0.25 and 1 are exact as floats too, so only the kind of call tells these apart.
  EXPECT_FALSE(a == one([](Canvas& c) { c.Color3f(0.5, 0.25, 1); }))
      << "another call with the same numbers";
  EXPECT_FALSE(one([](Canvas& c) { c.SolidTorus(0.5, 1, 8, 12); }) ==
               one([](Canvas& c) { c.WireTorus(0.5, 1, 8, 12); }))
      << "the wire form of the same solid";
  // 0 == -0.0 holds for numbers; the sign bit has to count for these to differ.
  EXPECT_FALSE(one([](Canvas& c) { c.Translated(0, 0, 0); }) ==
               one([](Canvas& c) { c.Translated(-0.0, 0, 0); }))
      << "a zero is not its negative";
  static const ModelGroups groups = Groups();
  // The groups are the same object in both, so only the generation, 7 against 8, separates them.
  EXPECT_FALSE(one([](Canvas& c) { c.DrawModelGroups(groups, 7); }) ==
               one([](Canvas& c) { c.DrawModelGroups(groups, 8); }))
      << "a new generation of the same groups";
  EXPECT_FALSE(one([](Canvas& c) { c.DrawText3D(1, "ab", 0, 0, 0, 1, 0); }) ==
               one([](Canvas& c) { c.DrawText3D(1, "ac", 0, 0, 0, 1, 0); }));
  auto start = [](double width) {
    FrameList l;
    l.AddViewCall(draw::FrameStart{{width, 480}});
    return l;
  };
  EXPECT_FALSE(start(640) == start(641)) << "a number of the view's own";
}

TEST(FrameList, ACanvasCallIsKeptAsItWasMade) {
  FrameList l;
  ListCanvas c(l);
  int32_t slices = 7, stacks = 3;
  c.WireCylinder(1.5f, 0.5f, 2, slices, stacks);
  c.Enable(0x0B71);
  // Stops the test before the indexing below if a call was lost or added.
  ASSERT_EQ(l.Calls().size(), 2u);
  // get_if gives null when the call is of another kind, hence the check before the fields are
  // read.
  const auto* cylinder = std::get_if<draw::WireCylinder>(&l.Calls()[0]);
  ASSERT_NE(cylinder, nullptr);
  EXPECT_EQ(cylinder->base, 1.5f);
  EXPECT_EQ(cylinder->top, 0.5f);
  EXPECT_EQ(cylinder->height, 2.0f);
  EXPECT_EQ(cylinder->slices, 7);
  EXPECT_EQ(cylinder->stacks, 3);
  const auto* enable = std::get_if<draw::Enable>(&l.Calls()[1]);
  ASSERT_NE(enable, nullptr);
  EXPECT_EQ(enable->cap, 0x0B71u);
}

}  // namespace
}  // namespace orvel
