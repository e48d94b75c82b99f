// The splash through its five start-up stages and the About box on a real display: no
// text is cut by its label, read from the pixels each label paints with the installed
// faces. A screenshot of the form is written next to the test's output on failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <vector>

#include "editor/frmAbout.h"
#include "editor/frmSplash.h"
#include "editor/mConstants.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// The box around the pixels of `label` in its text colour, in the label's own picture.
QRect InkBox(QLabel* label) {
  const QImage img = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor ink = label->palette().color(QPalette::WindowText);
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
              std::abs(c.blue() - ink.blue()) <
          60)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

// A text cut by its label reaches the label's right or bottom edge.
void ExpectWhole(QLabel* label, const char* name) {
  const QRect ink = InkBox(label);
  SCOPED_TRACE(std::string(name) + " \"" + label->text().toStdString() + "\"");
  ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
  EXPECT_LT(ink.right(), label->width() - 1) << "cut at the right";
  EXPECT_LT(ink.bottom(), label->height() - 1) << "cut at the bottom";
}

// Failures recorded so far in the running test.
int Failures() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// The form's picture as the screen shows it (as it paints itself once it is off screen),
// when checks failed since `before`.
void ShotOnFailure(QWidget* form, const std::string& name, int before) {
  if (Failures() == before) return;
  const fs::path path = fs::current_path() / (name + ".png");
  const QPixmap shot = form->isVisible() ? form->screen()->grabWindow(form->winId()) : form->grab();
  shot.save(QString::fromStdString(path.string()));
  ADD_FAILURE() << "picture written to " << path.string();
}

TEST(SplashAndAbout, SplashStagesShowWhole) {
  ResetSharedState();
  fakes::CallLog log;
  fakes::RecordingLumen view{log};
  testing::ScriptedPlatform platform;
  platform.mainView = &view;
  mConstants::Main({}, platform);
  frmSplash* splash = mConstants::Splash.get();
  ASSERT_NE(splash, nullptr);
  int stages = 0;
  // The stage text now shown: checked as the next one comes and once the stages end.
  auto check = [&] {
    if (splash->lblLoad->text().isEmpty()) return;
    ++stages;
    const int before = Failures();
    ExpectWhole(splash->Label1, "Label1");
    ExpectWhole(splash->Label2, "Label2");
    ExpectWhole(splash->lblLoad, "lblLoad");
    ShotOnFailure(splash, "splash_stage_" + std::to_string(stages), before);
  };
  QObject::connect(splash, &frmSplash::loadTextShown, check);
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return mConstants::MainForm && mConstants::MainForm->isVisible(); }, 10000));
  check();
  EXPECT_EQ(stages, 5);
  mConstants::Shutdown();
  ResetSharedState();
}

TEST(SplashAndAbout, AboutBoxTextsShowWhole) {
  fakes::CallLog log;
  fakes::RecordingLumen mainView{log}, aboutView{log};
  testing::ScriptedPlatform platform;
  platform.aboutView = &aboutView;
  frmAbout about(mainView, nullptr, platform);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  const int before = Failures();
  ExpectWhole(about.Label1, "Label1");
  ExpectWhole(about.Label2, "Label2");
  ShotOnFailure(&about, "about_box", before);
}

}  // namespace
}  // namespace orvel
