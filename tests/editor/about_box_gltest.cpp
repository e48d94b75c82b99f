// The About box and the BMP snapshot with real GL views: green credit text on white,
// made with the main view's font handle, Enter and Esc wherever the focus is; the snapshot
// file holds the view without grid; the widgets over the main view show on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "editor/Commands.h"
#include "editor/frmAbout.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/editor/ShownEditor.h"
#include "tests/render/PixelCheck.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

struct Views : ::testing::Test, orvel::testing::ShownEditor {
  void SetUp() override {
    ResetSharedState();
    MakeEditor();
    ASSERT_TRUE(ShowEditor(800, 600));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
  }
};

TEST_F(Views, AboutBoxSpinsGreenCreditOnWhite) {
  int white = 0, green = 0;
  QTimer::singleShot(0, form.get(), [&] {
    frmAbout& about = cmd->AboutForm();
    // The credit text has turned once the box's own frames run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isVisible() && about.AboutAngle > 0; }, 5000));
    about.Lumen1->Redraw();
    const Result<RgbImage> frame = about.Lumen1->ReadFrame();
    EXPECT_TRUE(frame) << frame.error();
    const RgbImage img = frame ? frame.value() : RgbImage{};
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.At(x, y);
        white += p[0] > 245 && p[1] > 245 && p[2] > 245;
        green += p[1] > 80 && p[0] < p[1] / 2 && p[2] < p[1] / 2;
      }
    about.cmdOK->click();
  });
  form->mnuHAbout->trigger();
  EXPECT_GT(white, 1000);
  EXPECT_GT(green, 30);
  EXPECT_GT(cmd->AboutForm().AboutAngle, 0.0f);
  EXPECT_NE(cmd->AboutForm().AboutFontBase, 0);
}

// A key pressed on the X display while `over`'s window has the input focus (as a window
// manager gives it) and the pointer is over `over`: the X server delivers it wherever it
// goes, to the native GL window under the pointer among others.
void KeyOnTheDisplay(const QWidget* over, const char* key) {
  const QPoint p = over->mapToGlobal(over->rect().center());
  const QString window = QString::number(over->window()->winId());
  ASSERT_EQ(
      QProcess::execute("xdotool", {"windowfocus", "--sync", window, "mousemove",
                                    QString::number(p.x()), QString::number(p.y()), "key", key}),
      0);
}

// Keys sent to QApplication::focusWidget(), as a user with a window manager has them once
// the window is active.
void KeyToTheFocusWidget(QWidget* window, Qt::Key key) {
  QApplication::setActiveWindow(window);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), key);
}

TEST_F(Views, AboutBoxClosesOnEnterAndEscWhileItsViewHasTheFocus) {
  frmAbout& about = cmd->AboutForm();
  struct Case {
    const char* name;
    std::function<void()> press;
  } cases[] = {
      {"Enter to the focus widget", [&] { KeyToTheFocusWidget(&about, Qt::Key_Return); }},
      {"Esc to the focus widget", [&] { KeyToTheFocusWidget(&about, Qt::Key_Escape); }},
      {"Enter on the display over the view",
       [&] { KeyOnTheDisplay(about.Lumen1Widget, "Return"); }},
      {"Esc on the display over the view", [&] { KeyOnTheDisplay(about.Lumen1Widget, "Escape"); }},
      {"Enter on the display over the label", [&] { KeyOnTheDisplay(about.Label2, "Return"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool viewFocused = false, closed = false;
    QTimer::singleShot(0, form.get(), [&] {
      // Inside the box's modal loop.
      if (QTest::qWaitForWindowExposed(&about)) {
        viewFocused = about.focusWidget() == about.Lumen1Widget;
        c.press();
        closed = QTest::qWaitFor([&] { return about.isHidden(); }, 3000);
      }
      about.hide();
    });
    form->mnuHAbout->trigger();
    EXPECT_TRUE(viewFocused) << "the box opens with the focus in its view";
    EXPECT_TRUE(closed);
  }
}

// The main view's Esc ends the editor (once; closing ends it); arrows and Enter do not.
void EscEndsTheEditor(frmMain& form, const int& quits,
                      const std::function<void(const char*)>& press) {
  form.Lumen1Widget->setFocus();
  press("Left");
  press("Return");
  EXPECT_EQ(quits, 0);
  press("Escape");
  EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 3000));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Views, EscInTheMainViewEndsTheEditorThroughTheFocusWidget) {
  EscEndsTheEditor(*form, platform.quits, [this](const char* key) {
    KeyToTheFocusWidget(form.get(), QKeySequence::fromString(key)[0].key());
  });
}

TEST_F(Views, EscInTheMainViewEndsTheEditorOnTheDisplay) {
  EscEndsTheEditor(*form, platform.quits,
                   [this](const char* key) { KeyOnTheDisplay(form->Lumen1Widget, key); });
}

// Pixels of a screen grab inside `r` (global coordinates) that are the view's red.
int RedOnScreen(const QImage& screen, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = screen.pixelColor(x, y);
      n += c.red() > 200 && c.green() < 40 && c.blue() < 40;
    }
  return n;
}

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

TEST_F(Views, FrameRateBoxAndStatusBarShowOverTheView) {
  renderer->m_Grids = false;
  form->Lumen1->SetBackColor(0x0000FF);  // red
  auto* view = dynamic_cast<LumenWidget*>(form->Lumen1Widget);
  ASSERT_NE(view, nullptr);
  struct Layout {
    const char* name;
    bool panelHidden;
  } layouts[] = {{"tool panel shown", false}, {"tool panel hidden", true}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    if (l.panelHidden) form->mnuVИнструменты->trigger();
    const int64_t shown = view->FramesShown();
    form->Lumen1->Redraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->FramesShown() > shown; }));
    QCoreApplication::processEvents();
    // The screen as the user sees it, not the widgets' own picture.
    const QImage screen = form->screen()->grabWindow(0).toImage();
    const QRect viewRect = GlobalRect(view);
    const QRect fps = GlobalRect(form->Picture2);
    const QRect sbar = GlobalRect(form->SBar);
    ASSERT_TRUE(viewRect.intersects(fps));
    ASSERT_TRUE(viewRect.intersects(sbar));
    EXPECT_GT(RedOnScreen(screen, viewRect), viewRect.width() * viewRect.height() / 2);
    EXPECT_EQ(RedOnScreen(screen, fps), 0);
    EXPECT_EQ(RedOnScreen(screen, sbar), 0);
    if (HasFailure()) {
      ADD_FAILURE() << "screen written to " << orvel::testing::DumpImage(screen, "overlays");
      return;
    }
  }
}

TEST_F(Views, SnapshotWritesTheViewAsBmp) {
  const fs::path file =
      fs::temp_directory_path() / ("orvel_shot_" + std::to_string(::getpid()) + ".bmp");
  platform.saveAnswer = QString::fromStdString(file.string());
  form->mnuFSaveBMP->trigger();
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  fs::remove(file);
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  const int32_t width = bytes[18] | bytes[19] << 8 | bytes[20] << 16 | bytes[21] << 24;
  const int32_t height = bytes[22] | bytes[23] << 8 | bytes[24] << 16 | bytes[25] << 24;
  EXPECT_EQ(width, form->Lumen1->ViewWidth());
  EXPECT_EQ(height, form->Lumen1->ViewHeight());
  // No grid in the picture: every pixel is the clear colour (0.3 grey) of the empty scene.
  int other = 0;
  const int stride = (width * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[58 + y * stride + 3 * x];
      other += std::abs(p[0] - 77) > 3 || std::abs(p[1] - 77) > 3 || std::abs(p[2] - 77) > 3;
    }
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(renderer->m_Grids);
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
}

}  // namespace
