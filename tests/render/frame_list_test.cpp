// The frame command list: equal frames compare equal, any difference in a command, a
// number, a text, the vertices or a model's generation makes them differ; RealGL() adds
// to the list being recorded and to no other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/FrameList.h"
#include "render/GLApi.h"

namespace orvel {
namespace {

using Op = FrameList::Op;

ModelGroups Groups() {
  static const ModelRow rows[4];
  ModelGroups g;
  g.Rows = rows;
  g.Groups.push_back({0x0005, 1, 1, 2, 0, 3});
  g.LastRow = 2;
  return g;
}

// A frame as a renderer would record it, with one thing changed by `change` (if given).
FrameList Frame(const std::function<void(int step, FrameList&)>& change = nullptr) {
  static const ModelGroups groups = Groups();
  const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  FrameList l;
  auto step = [&](int k) {
    if (change) change(k, l);
  };
  l.Add(Op::FrameStart, {640, 480, 0, 0.3, 0.3, 0.3});
  step(0);
  l.Add(Op::Color3d, {0.5, 0.25, 1});
  step(1);
  l.AddVertices(0x0004, tri, 3);
  step(2);
  l.AddText({1, 0, 0, 0, 1.5, 0xFF}, "Привет");
  step(3);
  l.AddModel(groups, 7);
  step(4);
  l.Add(Op::FrameEnd);
  return l;
}

TEST(FrameList, TheSameFrameComparesEqual) {
  EXPECT_TRUE(Frame() == Frame());
  FrameList nan;
  nan.Add(Op::Color3f, {std::nan(""), 0, 0});
  FrameList nan2 = nan;
  EXPECT_TRUE(nan == nan2) << "the same bits are the same frame";
  FrameList a = Frame(), b = Frame();
  b.Clear();
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(b == FrameList());
}

TEST(FrameList, AnyDifferenceMakesFramesDiffer) {
  const float other[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
  static const ModelGroups otherGroups = Groups();
  struct Case {
    const char* name;
    int step;
    std::function<void(FrameList&)> add;
  };
  const Case cases[] = {
      {"an extra command", 1, [](FrameList& l) { l.Add(Op::PushMatrix); }},
      {"a number", 0,
       [](FrameList& l) {
         l.Add(Op::Rotatef, {30, 0, 1, 0});
       }},
      {"vertices", 2, [&](FrameList& l) { l.AddVertices(0x0004, other, 3); }},
      {"a text", 3,
       [](FrameList& l) {
         l.AddText({1, 0, 0, 0, 1.5, 0xFF}, "Привет!");
       }},
      {"a model's groups", 4, [](FrameList& l) { l.AddModel(otherGroups, 7); }},
  };
  for (const Case& c : cases) {
    const FrameList changed = Frame([&](int k, FrameList& l) {
      if (k == c.step) c.add(l);
    });
    EXPECT_FALSE(changed == Frame()) << c.name;
  }
  // One argument changed in place.
  FrameList a, b, d;
  a.Add(Op::Color3d, {0.5, 0.25, 1});
  b.Add(Op::Color3d, {0.5, 0.25, 0.999});
  d.Add(Op::Color3f, {0.5, 0.25, 1});
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == d) << "another command with the same numbers";
  static const ModelGroups groups = Groups();
  FrameList g7, g8;
  g7.AddModel(groups, 7);
  g8.AddModel(groups, 8);
  EXPECT_FALSE(g7 == g8) << "a new generation of the same groups";
  FrameList t1, t2;
  t1.AddText({1, 0, 0, 0, 1, 0}, "ab");
  t2.AddText({1, 0, 0, 0, 1, 0}, "ac");
  EXPECT_FALSE(t1 == t2);
}

TEST(FrameList, RealGLAddsToTheFrameBeingRecorded) {
  FrameList outer, inner;
  {
    const FrameRecording recording(&outer);
    RealGL().Color3f(1, 0, 0);
    {
      const FrameRecording nested(&inner);
      RealGL().PushMatrix();
      RealGL().Translated(1, 2, 3);
    }
    RealGL().PopMatrix();
  }
  ASSERT_EQ(outer.Commands().size(), 2u);
  EXPECT_EQ(outer.Commands()[0].op, Op::Color3f);
  EXPECT_EQ(outer.Commands()[1].op, Op::PopMatrix);
  ASSERT_EQ(inner.Commands().size(), 2u);
  EXPECT_EQ(inner.Commands()[1].op, Op::Translated);
  const double* n = inner.Numbers(inner.Commands()[1]);
  EXPECT_EQ(n[0], 1);
  EXPECT_EQ(n[1], 2);
  EXPECT_EQ(n[2], 3);
}

}  // namespace
}  // namespace orvel
