// The About box with a recording view: its texts, the load that runs once, the view's
// set-up and the spinning credit text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "editor/frmAbout.h"
#include "editor/frmSplash.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/SetUpLines.h"

using orvel::fakes::CallLog;
using orvel::fakes::RecordingLumen;

namespace {

// Runs frmAbout against two recording views, one standing for the main window's view and one for
// the box's own. Each view writes to its own log, so a test can tell which of them the form
// called. The scripted platform hands the form aboutView; the tests then either drive a modal
// showing through ShowAndThen or call Form_Load, InitGL and Draw directly, and compare the
// recorded lines.
struct AboutFixture : ::testing::Test {
  CallLog mainLog, log;
  RecordingLumen mainView{mainLog};
  RecordingLumen aboutView{log};
  orvel::testing::ScriptedPlatform platform = [this] {
    orvel::testing::ScriptedPlatform p;
    p.aboutView = &aboutView;
    return p;
  }();
  // Declared last, so the logs, views and platform it is given are built before it and destroyed
  // after it.
  orvel::frmAbout form{mainView, nullptr, platform};

  // ShowModal returns only once the form is hidden, so f is queued first and runs from the modal
  // event loop. f has to hide the form, or the call never comes back.
  void ShowAndThen(std::function<void()> f) {
    QTimer::singleShot(0, &form, [this, f] {
      ASSERT_TRUE(form.isVisible());
      f();
    });
    form.ShowModal();
  }
};

TEST_F(AboutFixture, TextsAndLayout) {
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("О программа 3D Orvel"));
  EXPECT_EQ(form.Label1->text(), "3D Orvel");
  EXPECT_EQ(form.Label1->font().family(), "Times New Roman");
  EXPECT_DOUBLE_EQ(form.Label1->font().pointSizeF(), 29.25);
  EXPECT_EQ(form.Label2->text(), QString::fromUtf8("Создатель программы      "));
  EXPECT_DOUBLE_EQ(form.Label2->font().pointSizeF(), 15.75);
  EXPECT_EQ(form.cmdOK->text(), "OK");
  EXPECT_TRUE(form.cmdOK->isDefault());
  // At 15 twips to the pixel, 6285 / 15 = 419 and 3990 / 15 = 266.
  EXPECT_EQ(form.size(), QSize(419, 266));  // 6285 x 3990 twips
  EXPECT_EQ(form.picIcon->size(), QSize(104, 48));
  EXPECT_EQ(form.Lumen1Widget->geometry(), QRect(208, 64, 209, 129));
  EXPECT_EQ(form.Line1[0]->y(), 184);
  EXPECT_EQ(form.Line1[1]->y(), 200);
}

// The About box shows the splash screen's logo, and its OK button is white as the form.
TEST_F(AboutFixture, TheSplashLogoAndAWhiteButton) {
  orvel::frmSplash splash;
  EXPECT_EQ(form.picIcon->pixmap().toImage(), splash.picIcon->pixmap().toImage());
  EXPECT_EQ(form.cmdOK->palette().color(QPalette::Button), QColor(Qt::white));
  form.show();
  const QImage button = form.cmdOK->grab().toImage();
  form.hide();
  // The face beside the caption is white (the style shades it by a few levels), where a
  // button in the usual colours is grey.
  QPushButton usual(QStringLiteral("OK"));
  // Default state and size match cmdOK, so the same sample point falls on the same part of both
  // buttons.
  usual.setDefault(true);
  usual.resize(form.cmdOK->size());
  const QImage grey = usual.grab().toImage();
  // Six pixels in, at half height, lies past the frame and left of the centred caption. Taking the
  // lowest channel means a tint fails too: (255, 255, 200) gives 200.
  const QColor face = button.pixelColor(6, button.height() / 2);
  const QColor greyFace = grey.pixelColor(6, grey.height() / 2);
  EXPECT_GE(std::min({face.red(), face.green(), face.blue()}), 240) << face.name().toStdString();
  EXPECT_LT(std::min({greyFace.red(), greyFace.green(), greyFace.blue()}), 240)
      << greyFace.name().toStdString();
}

TEST_F(AboutFixture, LoadsOnceOverTwoShowings) {
  ShowAndThen([this] { form.cmdOK->click(); });
  EXPECT_FALSE(form.isVisible());
  ShowAndThen([this] { form.cmdOK->click(); });
  // Two showings but one entry each: the second showing must not set the view up again.
  EXPECT_EQ(log.Only("InitGraphics").size(), 1u);
  EXPECT_EQ(log.Only("SetAnimate").size(), 1u);
  EXPECT_TRUE(aboutView.animate);
  EXPECT_EQ(form.AboutView, &aboutView);
  EXPECT_TRUE(mainLog.Only("InitGraphics").empty());
}

TEST_F(AboutFixture, EscAndEnterHide) {
  ShowAndThen([this] {
    // The key goes to the form itself, not to a focused child, so the form's own handling has to
    // hide it.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
  });
  EXPECT_FALSE(form.isVisible());
  ShowAndThen([this] {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
  });
  EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutFixture, InitGLSetsUpTheViewAndTheFontFromTheMainView) {
  // The value 77 is set only on the main view, so finding it in the CreateOutlineFont line proves
  // where the device context came from. Likewise 5 is the font base that must end up in
  // AboutFontBase.
  mainView.deviceContext = 77;
  aboutView.nextFont = 5;
  form.Form_Load();
  // Drops what the constructor and Form_Load recorded, leaving InitGL's calls alone to compare.
  log.Clear();
  form.InitGL();
  const std::vector<std::string> expected = orvel::fakes::Joined({
      {"SetBackColor(16777215)"},
      orvel::fakes::StartCameraLines(),
      {
          "SetGridExtent(10,10,10)",
          "SetShowAxes(true)",
          "CameraTool.SetSpeed(2,3,4)",
          "CreateOutlineFont(77,\"Comic Sans MS\",0,0,0.3,192,0)",
      },
  });
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(mainLog.Only("DeviceContext").size(), 1u);
  EXPECT_EQ(form.AboutFontBase, 5);
}

TEST_F(AboutFixture, DrawTurnsTheCreditAboutTheDiagonal) {
  aboutView.nextFont = 3;
  form.Form_Load();
  form.InitGL();
  log.Clear();
  form.Draw();
  form.Draw();
  // Each frame draws with the current angle and counts it up afterwards: the first turns by 0, the
  // second by 1, and 2 is left for the next. The 3 in the text call is the font base from
  // nextFont.
  const std::vector<std::string> expected = {
      "SetBackColor(16777215)", "Rotatef(0,1,0,1)", "DrawText3D(3,\"]ZVN[TWiST\",-3.9,0,0,2,65280)",
      "SetBackColor(16777215)", "Rotatef(1,1,0,1)", "DrawText3D(3,\"]ZVN[TWiST\",-3.9,0,0,2,65280)",
  };
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(form.AboutAngle, 2.0f);
}

// The wrap tests for equality after adding one: 99999 + 1 hits 100000 and becomes 0, while 100001
// has already passed it. Floats hold whole numbers of this size exactly, so the comparison is
// dependable.
TEST_F(AboutFixture, AngleWrapsAtOneHundredThousand) {
  form.Form_Load();
  form.AboutAngle = 99998;
  form.Draw();
  EXPECT_EQ(form.AboutAngle, 99999.0f);
  form.Draw();
  EXPECT_EQ(form.AboutAngle, 0.0f);
  form.AboutAngle = 100001;  // past the wrap value it only counts on
  form.Draw();
  EXPECT_EQ(form.AboutAngle, 100002.0f);
}

TEST_F(AboutFixture, NoFramesBeforeTheLoad) {
  // Constructing the form only hooks up the events. Until Form_Load has run, InitGL and Draw leave
  // the view alone, which is why the other drawing tests load first.
  EXPECT_EQ(log.lines, std::vector<std::string>{"SetEvents()"});
  log.Clear();
  form.InitGL();
  form.Draw();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
