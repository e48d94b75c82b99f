// The recording fakes' line format, which renderer tests rely on.
#include <gtest/gtest.h>

#include "tests/fakes/Recording.h"

namespace orvel::fakes {
namespace {

TEST(RecordingFakes, LogOneLinePerCallWithShortestNumbers) {
  CallLog log;
  // The view writes to the log it is given, so calls made on it and on the canvas, camera and
  // lights got from it end up in one list, in call order.
  RecordingLumen view(log);
  Canvas& gl = view.FrameCanvas();
  gl.SolidSphere(1, 16, 16);
  gl.Rotatef(30, 0, 0, 1);
  gl.DrawText3D(1, "]ZVN[TWiST", 4, -2.5f, 0, 0.2, 16777215);
  view.Camera().FieldOfView(90);
  float depth = 0.3f;
  int32_t font = 0, colour = 192, flags = 0;
  // Sets the handle the fake hands out next: the creation below stores 7 in `font`.
  view.nextFont = 7;
  // The device context is fetched as an argument, so its line comes before the creation's own. The
  // created line leaves out the context and the `font` output, and the float depth reads 0.3, not
  // the longer digits of its double value.
  view.CreateOutlineFont(view.DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  gl.Enable(GL_DEPTH_TEST);
  gl.Materialfv(GL_FRONT, GL_SPECULAR, {1, 0, 0, 1});
  gl.Color3d(1, 0.3, 0.3);
  const float xyz[] = {0, 0.1f, 0, 1, 1, 1};
  view.canvas().DrawVertices(GL_TRIANGLE_STRIP, xyz, 2);
  view.LightsItem(1).Position(90, 90, 150);
  int32_t on = 0;
  view.CameraTool().Active(on);
  view.SetPerspective(true);
  view.Camera().SetOrtho(-4.5, 4.5, -4.5, 4.5);
  double a, b, c, d;
  view.Camera().GetOrtho(a, b, c, d);
  EXPECT_EQ(font, 7);
  // The third output is the third value given to SetOrtho, -4.5.
  EXPECT_EQ(c, -4.5);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "SolidSphere(1,16,16)",
                           "Rotatef(30,0,0,1)",
                           "DrawText3D(1,\"]ZVN[TWiST\",4,-2.5,0,0.2,16777215)",
                           "Camera.FieldOfView(90)",
                           "DeviceContext()",
                           "CreateOutlineFont(1,\"Comic Sans MS\",0,0,0.3,192,0)",
                           "Enable(GL_DEPTH_TEST)",
                           "Materialfv(GL_FRONT,GL_SPECULAR,{1,0,0,1})",
                           "Color3d(1,0.3,0.3)",
                           "DrawVertices(GL_TRIANGLE_STRIP,2,{0,0.1,0,1,1,1})",
                           "Lights.Item(1).Position(90,90,150)",
                           "CameraTool.Active(0)",
                           "SetPerspective(true)",
                           "Camera.SetOrtho(-4.5,4.5,-4.5,4.5)",
                           "Camera.GetOrtho()",
                       }));
  // A name is dropped by its prefix: three "Camera." lines and one "DeviceContext" go, leaving 11
  // of 15. "CameraTool.Active(0)" stays, as it lacks the dot after "Camera".
  EXPECT_EQ(log.Without({"Camera.", "DeviceContext"}).size(), log.lines.size() - 4);
  EXPECT_TRUE(view.perspective);
}

}  // namespace
}  // namespace orvel::fakes
