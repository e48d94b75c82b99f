// The zoom buttons in the perspective view on a real display: "zoomin" makes the sphere
// at the origin larger on screen, "zoomout" smaller again. The screen is written out
// on failure.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>

#include "editor/Commands.h"
#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/editor/ShownEditor.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

struct Zoom : ::testing::Test, testing::ShownEditor {
  int frames = 0;

  void SetUp() override {
    ResetSharedState();
    Scene.SphereTable.Radius[0] = 1.0f;
    Scene.SphereTable.Red[0] = 1.0f;
    Scene.SphereTable.ScaleX[0] = Scene.SphereTable.ScaleY[0] = Scene.SphereTable.ScaleZ[0] = 1;
    MakeEditor();
    QObject::connect(form.get(), &frmMain::frameDrawn, [this] { ++frames; });
    ASSERT_TRUE(ShowEditor(900, 700));
    form->raise();  // the screen's pixels are read: nothing may lie over the window
    form->Lumen1->SetAnimate(true);
    WaitFrames();
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
  }
  void WaitFrames() {
    const int from = frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= from + 3; }, 10000)) << "no frames";
    QApplication::processEvents();
  }
  QImage Screen() {
    const QRect view(form->Lumen1Widget->mapTo(form.get(), QPoint(0, 0)),
                     form->Lumen1Widget->size());
    return form->screen()
        ->grabWindow(form->winId())
        .toImage()
        .copy(view)
        .convertToFormat(QImage::Format_RGB32);
  }
  // Pixels of the sphere: clearly red.
  static int Red(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 120 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  }
  void Click(const char* key, int times) {
    QAction* button = FindButton(*form->Toolbar1, QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    for (int i = 0; i < times; ++i) button->trigger();
    WaitFrames();
  }
};

TEST_F(Zoom, ButtonsScaleThePerspectivePicture) {
  ASSERT_EQ(CurrentView, 0);
  const QImage start = Screen();
  Click("zoomin", 5);
  const QImage in = Screen();
  Click("zoomout", 10);
  const QImage out = Screen();
  const int s = Red(start), i = Red(in), o = Red(out);
  EXPECT_GT(s, 200) << "no sphere at the start";
  // Five steps of a tenth enlarge the picture by 1 / 0.9^5, the area by about 2.9.
  EXPECT_GT(i, s * 2) << s << " -> " << i;
  EXPECT_LT(o, s * 3 / 4) << s << " -> " << o;
  if (HasFailure()) {
    for (const auto& [name, img] : {std::pair{"start", start}, {"in", in}, {"out", out}}) {
      ADD_FAILURE() << "view written to " << orvel::testing::DumpImage(img, name);
    }
  }
}

}  // namespace
}  // namespace orvel
