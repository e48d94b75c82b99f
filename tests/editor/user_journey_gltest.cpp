// A user's session in the real main window with its GL view: one object of every kind
// from the toolbar, spread out with the position bars, one coloured, one made a
// wireframe, saved, cleared with New and opened again; the scene comes back the same and
// the view shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "editor/Commands.h"
#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/editor/ShownEditor.h"
#include "tests/render/PixelCheck.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(const RgbImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

int CountDiffering(const RgbImage& a, const RgbImage& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Rgb p = At(a, x, y), q = At(b, x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
    }
  return n;
}

class UserJourney : public ::testing::Test, public orvel::testing::ShownEditor {
 protected:
  void SetUp() override {
    ResetSharedState();
    MakeEditor();
    view = form->Lumen1;
    // The pictures compare scenes; the selected object's outline has tests of its own.
    renderer->OutlineSelection = false;
    file = fs::temp_directory_path() / ("orvel_journey_" + std::to_string(::getpid()) + ".3dx");
    fs::remove(file);
    platform.saveAnswer = QString::fromStdString(file.string());
    platform.openAnswer = QString::fromStdString(file.string());
    ASSERT_TRUE(ShowEditor(1000, 760));
    // The view has its size once its context is made.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Lumen1->ViewWidth() > 0; }));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    DestroyEditor();
    fs::remove(file);
    ResetSharedState();
  }

  void Click(const char* key) {
    QAction* b = FindButton(*form->Toolbar1, QString::fromUtf8(key));
    ASSERT_NE(b, nullptr) << key;
    b->trigger();
  }
  // Creates an object and moves it with the position bars, as a user would.
  void Create(const char* key, double x, double y) {
    Click(key);
    form->VScroll1->setValue(static_cast<int>((x + 15) * 10));
    form->VScroll2->setValue(static_cast<int>((y + 15) * 10));
    form->Lumen1->Redraw();
  }
  RgbImage Picture() {
    form->Lumen1->Redraw();
    Result<RgbImage> frame = view->ReadFrame();
    EXPECT_TRUE(frame) << frame.error();
    return frame ? std::move(frame).value() : RgbImage{};
  }

  Lumen* view = nullptr;
  fs::path file;
};

TEST_F(UserJourney, BuildSaveNewOpen) {
  form->mnuVGrids->trigger();  // a picture of the objects alone
  ASSERT_FALSE(renderer->m_Grids);
  const RgbImage empty = Picture();
  ASSERT_GT(empty.width, 0);

  Create("sphere", -6, 2.5);
  // Colour the sphere green through the colour dialog.
  frmColor& colour = cmd->ColorForm();
  QTimer::singleShot(0, &colour, [&colour] {
    colour.SliderR->setValue(0);
    colour.SliderG->setValue(100);
    colour.SliderB->setValue(0);
    colour.Command1->click();
  });
  Click("color");
  Create("cone", -3, 2.5);
  Create("box", 0, 2.5);
  Create("cylinder", 3, 2.5);
  Create("куб", 6, 2.5);
  Create("Icosahedron", -4.5, -1);
  Create("Tetrahedron", -1.5, -1);
  Create("Torys", 3, -1);
  form->mnuESolid->trigger();  // the torus as a wireframe
  form->Lumen1->Redraw();
  Create("text", -1.5, 0);

  const SceneRecord& s = Scene;
  EXPECT_FLOAT_EQ(s.SphereTable.Green[0], 1.0f);
  EXPECT_EQ(s.SphereTable.Red[0], 0.0f);
  EXPECT_EQ(s.TorusTable.Wire[0], 1);
  EXPECT_FLOAT_EQ(s.ConeTable.X[0], -3.0f);
  EXPECT_EQ(s.CubeTable.Size[1], 1.0f);
  EXPECT_FLOAT_EQ(s.TextTable.Height[0], 1.0f);
  EXPECT_EQ(s.TextTable.Text[0], "Text");

  Click("save");
  ASSERT_TRUE(fs::exists(file));
  const SceneRecord saved = Scene;
  const RgbImage before = Picture();

  Click("new");
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  const RgbImage cleared = Picture();
  EXPECT_LT(CountDiffering(cleared, empty), 50);

  Click("Open");
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_TRUE(Scene == saved);
  const RgbImage after = Picture();

  // The opened scene looks as it did when it was saved, and it shows objects.
  const int changed = CountDiffering(after, before);
  const int shown = CountDiffering(after, empty);
  if (changed > 50 || shown < 5000 || std::getenv("ORVEL_DUMP_IMAGES")) {
    for (const auto& [tag, img] :
         {std::pair{"before", &before}, {"after", &after}, {"empty", &empty}})
      std::fprintf(stderr, "picture written to %s\n", orvel::testing::DumpImage(*img, tag).c_str());
  }
  EXPECT_LT(changed, 50);
  EXPECT_GT(shown, 5000);
  // The green sphere is there.
  int green = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      const Rgb p = At(after, x, y);
      green += p.g > 120 && p.r < 60 && p.b < 60;
    }
  EXPECT_GT(green, 100);
}

}  // namespace
