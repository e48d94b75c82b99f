// A recorded frame over its triangle budget draws its divided solids with fewer
// subdivisions, counted by the GL; a frame within it is drawn pixel for pixel as before.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <functional>

#include "render/LumenOffscreen.h"

namespace orvel {
namespace {

// Draws what `draw` draws through the view, every frame.
struct Drawing final : LumenEvents {
  std::function<void()> draw;
  void Draw() override { draw(); }
};

class FrameBudgetView : public ::testing::Test {
 protected:
  void SetUp() override {
    view.SetEvents(&events);
    view.SetRecordFrames(true);
    view.InitGraphics();
    ASSERT_TRUE(view.LastError().empty()) << view.LastError();
    genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(eglGetProcAddress("glGenQueries"));
    beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(eglGetProcAddress("glBeginQuery"));
    endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(eglGetProcAddress("glEndQuery"));
    result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(eglGetProcAddress("glGetQueryObjectuiv"));
    ASSERT_TRUE(genQueries && beginQuery && endQuery && result);
    ASSERT_TRUE(view.MakeCurrent());
    genQueries(1, &query);
  }
  void TearDown() override { view.SetEvents(nullptr); }

  // The triangles one frame sends to the GL.
  GLuint FrameTriangles() {
    EXPECT_TRUE(view.MakeCurrent());
    beginQuery(GL_PRIMITIVES_GENERATED, query);
    EXPECT_TRUE(view.DrawFrame());
    EXPECT_TRUE(view.MakeCurrent());
    endQuery(GL_PRIMITIVES_GENERATED);
    GLuint n = 0;
    result(query, GL_QUERY_RESULT, &n);
    return n;
  }

  Drawing events;
  LumenOffscreen view{160, 120};
  PFNGLGENQUERIESPROC genQueries = nullptr;
  PFNGLBEGINQUERYPROC beginQuery = nullptr;
  PFNGLENDQUERYPROC endQuery = nullptr;
  PFNGLGETQUERYOBJECTUIVPROC result = nullptr;
  GLuint query = 0;
};

TEST_F(FrameBudgetView, ACraftedFrameOfToriStaysWithinTheBudget) {
  const int32_t huge = 2147483647;
  events.draw = [&] {
    for (int i = 0; i < 11; ++i) view.FrameCanvas().SolidTorus(0.5, 2, huge, huge);
  };
  const GLuint asked = FrameTriangles();
  EXPECT_EQ(view.LastFrameLimit(), 0);
  EXPECT_GT(asked, 5'000'000u);  // 11 tori of 512 x 512
  view.SetFrameTriangleBudget(1'000'000);
  const GLuint capped = FrameTriangles();
  EXPECT_GT(view.LastFrameLimit(), 3);
  EXPECT_LE(capped, 1'000'000u);
  EXPECT_GT(capped, 500'000u);  // as many as fit, not as few as possible
}

TEST_F(FrameBudgetView, AFrameWithinTheBudgetIsDrawnAsAsked) {
  events.draw = [&] {
    view.FrameCanvas().SolidSphere(1.5, 16, 16);
    int32_t sl = 20, st = 30;
    view.FrameCanvas().SolidCylinder(1, 0.5, 2, sl, st);
    view.FrameCanvas().WireTorus(0.3, 2, 12, 8);
  };
  const GLuint asked = FrameTriangles();
  auto before = view.ReadFrame();
  ASSERT_TRUE(before);
  view.SetFrameTriangleBudget(1'000'000);
  EXPECT_EQ(FrameTriangles(), asked);
  EXPECT_EQ(view.LastFrameLimit(), 0);
  auto after = view.ReadFrame();
  ASSERT_TRUE(after);
  EXPECT_EQ(after.value().rgb, before.value().rgb);
}

}  // namespace
}  // namespace orvel
