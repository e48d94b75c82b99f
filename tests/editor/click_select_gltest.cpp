// Selecting by clicking in the real main window and its GL view: two spheres and a text,
// found in the view's own pixels, each selected by a left click exactly as the object
// lists would select it, in the perspective view and two preset views; Del then removes
// exactly that one. The selected object's outline shows in the view and never in a BMP
// snapshot; the file shortcuts and undo work with the focus in the view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/Commands.h"
#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/editor/ShownEditor.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

// Which of the three objects a pixel shows, by its strongest colour: 0 red sphere,
// 1 green sphere, 2 blue text, -1 none of them (the grey background).
int ClassOf(const uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  if (r > g + 40 && r > b + 40) return 0;
  if (g > r + 40 && g > b + 40) return 1;
  if (b > r + 40 && b > g + 40) return 2;
  return -1;
}

struct Spot {
  int x = -1, y = -1;
};

// For each object, the pixel of its colour with the most pixels of its colour around it.
std::array<Spot, 3> FindObjects(const RgbImage& img) {
  std::array<Spot, 3> best;
  std::array<int, 3> score{-1, -1, -1};
  for (int y = 3; y < img.height - 3; ++y)
    for (int x = 3; x < img.width - 3; ++x) {
      const int c = ClassOf(img.At(x, y));
      if (c < 0) continue;
      int n = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) n += ClassOf(img.At(x + dx, y + dy)) == c;
      if (n > score[c]) score[c] = n, best[c] = {x, y};
    }
  return best;
}

class ClickSelect : public ::testing::Test, public orvel::testing::ShownEditor {
 protected:
  void SetUp() override {
    ResetSharedState();
    MakeEditor();
    ASSERT_TRUE(ShowEditor(1000, 760));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    view = dynamic_cast<LumenWidget*>(form->Lumen1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Surface() && view->Surface()->isExposed(); }));
    form->Lumen1->Redraw();
    form->mnuVGrids->trigger();  // the objects alone on the background
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
  }

  void Click(const char* key) {
    QAction* b = FindButton(*form->Toolbar1, QString::fromUtf8(key));
    ASSERT_NE(b, nullptr) << key;
    b->trigger();
  }
  // A red sphere left, a green sphere right and a blue text tilted between them, made
  // with the toolbar and the panel as a user makes them.
  void BuildScene() {
    form->mnuFileNew->trigger();
    Click("sphere");
    form->VScroll1->setValue(115);  // x -3.5
    form->Lumen1->Redraw();
    Scene.SphereTable.Red[0] = 1, Scene.SphereTable.Green[0] = 0.1f,
    Scene.SphereTable.Blue[0] = 0.1f;
    Click("sphere");
    form->VScroll1->setValue(185);  // x 3.5
    form->Lumen1->Redraw();
    Scene.SphereTable.Red[1] = 0.1f, Scene.SphereTable.Green[1] = 1,
    Scene.SphereTable.Blue[1] = 0.1f;
    Click("text");
    form->txt3dtext->setText(QStringLiteral("Ab"));
    form->VScroll1->setValue(140);  // at (-1, -1, -1)
    form->HScroll2->setValue(150);  // 1.5 high
    form->VScroll4->setValue(100);  // turned 45 degrees about x, so it shows from above too
    form->VScroll5->setValue(0);
    form->VScroll6->setValue(0);
    form->txtAngel->setText(QStringLiteral("45"));
    form->Lumen1->Redraw();
    Scene.TextTable.TextColor[0] = 0xFF0000;  // blue
    form->Lumen1->Redraw();
    ASSERT_EQ(Scene.TextTable.Height[0], 1.5f);
  }
  // The view's picture, without the outline, so the objects show in their own colours.
  RgbImage Picture() {
    const bool outline = renderer->OutlineSelection;
    renderer->OutlineSelection = false;
    form->Lumen1->Redraw();
    Result<RgbImage> frame = form->Lumen1->ReadFrame();
    renderer->OutlineSelection = outline;
    EXPECT_TRUE(frame) << frame.error();
    return frame ? std::move(frame).value() : RgbImage{};
  }
  // A left click on the view's own window, where the user's clicks arrive.
  void ClickAt(Spot s) {
    QTest::mouseClick(view->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(s.x, s.y));
    form->Lumen1->Redraw();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), mods);
  }
  void ExpectSelected(int32_t kind, int32_t slot, const char* listItem) {
    EXPECT_EQ(CurrentKind, kind);
    EXPECT_EQ(CurrentSlot, slot);
    EXPECT_EQ(form->ComboTupe->currentText(), QString::fromUtf8(listItem));
    EXPECT_EQ(form->ComboNumber->currentText(), QString::number(slot));
    EXPECT_FALSE(form->StoreHeldBack());
  }

  LumenWidget* view = nullptr;
};

struct ViewCase {
  const char* name;
  QAction* frmMain::*item;
  int remove;  // which object Del removes afterwards: 0, 1 sphere slots, 2 the text
};

const ViewCase kViews[] = {
    {"perspective", &frmMain::mnuVPerpsective, 2},
    {"front", &frmMain::mnuVFront, 0},
    {"top", &frmMain::mnuVTop, 1},
};

TEST_F(ClickSelect, EachObjectByItsPixelsInThreeViewsThenDelRemovesIt) {
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(v.name);
    BuildScene();
    ((*form).*v.item)->trigger();
    const RgbImage img = Picture();
    const std::array<Spot, 3> spots = FindObjects(img);
    for (int i = 0; i < 3; ++i) ASSERT_GE(spots[i].x, 0) << "object " << i << " not seen";

    ClickAt(spots[0]);
    ExpectSelected(kSphere, 0, "Сфера");
    EXPECT_EQ(form->VScroll1->value(), 115);  // the panel shows the clicked sphere
    ClickAt(spots[2]);
    ExpectSelected(kText, 0, "Текст");
    EXPECT_EQ(form->txt3dtext->text(), "Ab");
    EXPECT_EQ(form->HScroll2->value(), 150);
    ClickAt(spots[1]);
    ExpectSelected(kSphere, 1, "Сфера");
    EXPECT_EQ(form->VScroll1->value(), 185);
    // A click on empty space leaves the selection as it is.
    ClickAt({2, 2});
    ExpectSelected(kSphere, 1, "Сфера");

    ClickAt(spots[v.remove]);
    ASSERT_EQ(QApplication::focusWidget(), form->Lumen1Widget);
    Key(Qt::Key_Delete);
    form->Lumen1->Redraw();
    const SphereSlots& sp = Scene.SphereTable;
    EXPECT_EQ(CurrentKind, 0);
    if (v.remove == 2) {
      EXPECT_EQ(Scene.TextTable.Height[0], 0.0f);
      EXPECT_EQ(sp.Radius[0], 1.0f);
      EXPECT_EQ(sp.Radius[1], 1.0f);
    } else {
      EXPECT_EQ(Scene.TextTable.Height[0], 1.5f);
      // The other sphere is left, in slot 0, with its own colour.
      EXPECT_EQ(sp.Radius[0], 1.0f);
      EXPECT_EQ(sp.Radius[1], 0.0f);
      EXPECT_EQ(sp.Green[0], v.remove == 0 ? 1.0f : 0.1f);
    }
    // Ctrl+Z with the focus in the view brings it back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Scene.TextTable.Height[0], 1.5f);
    EXPECT_EQ(sp.Radius[1], 1.0f);
    EXPECT_EQ(sp.Green[1], 1.0f);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(CurrentKind, 0);
  }
}

TEST_F(ClickSelect, WithTheCameraToolOnAClickSelectsNothing) {
  BuildScene();
  const std::array<Spot, 3> spots = FindObjects(Picture());
  ASSERT_GE(spots[0].x, 0);
  ClickAt(spots[1]);
  ExpectSelected(kSphere, 1, "Сфера");
  Click("camer");
  ClickAt(spots[0]);
  EXPECT_EQ(CurrentSlot, 1);
  Click("camer");
  ClickAt(spots[0]);
  EXPECT_EQ(CurrentSlot, 0);
}

// The pixels of the view's colour `c`, allowing for rounding.
int CountColour(const RgbImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      n += std::abs(p[0] - c.red()) + std::abs(p[1] - c.green()) + std::abs(p[2] - c.blue()) < 6;
    }
  return n;
}

TEST_F(ClickSelect, TheSelectedObjectIsOutlinedInTheViewAndNeverInASnapshot) {
  BuildScene();
  const std::array<Spot, 3> spots = FindObjects(Picture());
  ClickAt(spots[1]);
  const int32_t rgb = renderer->OutlineColour;
  const QColor highlight(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  EXPECT_EQ(highlight, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  form->Lumen1->Redraw();
  Result<RgbImage> shown = form->Lumen1->ReadFrame();
  ASSERT_TRUE(shown);
  const int outlined = CountColour(shown.value(), highlight);
  EXPECT_GT(outlined, 50);
  EXPECT_EQ(CountColour(Picture(), highlight), 0);

  QTemporaryDir dir;
  platform.saveAnswer = dir.filePath("view.bmp");
  form->mnuFSaveBMP->trigger();
  QFile bmp(platform.saveAnswer);
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  const QByteArray bytes = bmp.readAll();
  ASSERT_GT(bytes.size(), 54);
  // 24-bit rows, blue, green, red, after the headers and one colour entry.
  const int w = shown.value().width, h = shown.value().height;
  const int row = (w * 3 + 3) / 4 * 4;
  int found = 0, drawn = 0;
  const int start = bytes.size() - row * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + start + y * row + x * 3);
      found += std::abs(p[2] - highlight.red()) + std::abs(p[1] - highlight.green()) +
                   std::abs(p[0] - highlight.blue()) <
               6;
      drawn += p[1] > p[0] + 40 && p[1] > p[2] + 40;
    }
  EXPECT_GT(drawn, 50);  // the green sphere is in the picture
  EXPECT_EQ(found, 0);
  // The view outlines the selection again afterwards (over the grid, which the snapshot
  // switches back on).
  form->Lumen1->Redraw();
  shown = form->Lumen1->ReadFrame();
  ASSERT_TRUE(shown);
  EXPECT_GT(CountColour(shown.value(), highlight), outlined / 2);
}

TEST_F(ClickSelect, FileShortcutsWorkWithTheFocusInTheView) {
  QTemporaryDir dir;
  BuildScene();
  ClickAt({2, 2});
  ASSERT_EQ(QApplication::focusWidget(), form->Lumen1Widget);
  platform.saveAnswer = dir.filePath("keys.3dx");
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(platform.saves.size(), 1u);
  ASSERT_TRUE(QFile::exists(platform.saveAnswer));
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  platform.openAnswer = platform.saveAnswer;
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(platform.opens.size(), 1u);
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.0f);
  platform.saveAnswer = dir.filePath("copy.3dx");
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(platform.saves.size(), 2u);
  EXPECT_TRUE(QFile::exists(platform.saveAnswer));
}

TEST_F(ClickSelect, ASceneFileDroppedOnTheViewsOwnWindowOpens) {
  QTemporaryDir dir;
  SceneRecord dropped;
  dropped.CubeTable.Size[0] = 2;
  const QString name = dir.filePath("dropped.3dx");
  ASSERT_TRUE(WriteSceneFile(fs::path(name.toStdString()), dropped));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(name)});
  // The drag and the drop arrive at the native window the view draws in.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->Surface(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->Surface(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Scene.CubeTable.Size[0], 2.0f);
  EXPECT_EQ(SceneFileOpen, kTrue);
}

}  // namespace
