// The colour dialog: its controls, the preview following the sliders, and the ways it is
// left (only ever hidden, never cancelled).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "editor/frmColor.h"

using orvel::frmColor;

namespace {

// Runs `f` once the modal loop of the dialog is running.
void WhenShown(frmColor& d, std::function<void()> f) {
  // A zero timer fires once events are processed, so this has to be queued before ShowModal, whose
  // modal loop then runs it. The dialog is the timer's context, so nothing is called if it is
  // destroyed first, and f is captured by copy because the parameter is gone by then.
  QTimer::singleShot(0, &d, [&d, f] {
    ASSERT_TRUE(d.isVisible());
    f();
  });
}

TEST(ColorDialog, StartsBlackWithItsDesignControls) {
  frmColor d;
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Выберите нужный цвет"));
  EXPECT_EQ(d.Label1->text(), "R");
  EXPECT_EQ(d.Label2->text(), "G");
  EXPECT_EQ(d.Label3->text(), "B");
  for (QSlider* s : {d.SliderR, d.SliderG, d.SliderB}) {
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 255);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->pageStep(), 5);
    EXPECT_EQ(s->value(), 0);
  }
  EXPECT_EQ(d.PictureRGBBackColor(), 0);
  EXPECT_EQ(d.Command1->text(), QString::fromUtf8("Выбрать"));
  EXPECT_TRUE(d.Command1->isDefault());
  // 4590 x 2010 twips at 15 twips a pixel.
  EXPECT_EQ(d.size(), QSize(306, 134));
}

struct PreviewCase {
  int r, g, b;
  int32_t rgb;
};

TEST(ColorDialog, PreviewIsThePackedRgbOfTheSliders) {
  // Red is the low byte, green the next and blue the third: 255, 128, 0 packs to 255 + 128 * 256 =
  // 33023.
  const PreviewCase cases[] = {
      {255, 0, 0, 255},     {0, 255, 0, 65280}, {0, 0, 255, 16711680},
      {255, 128, 0, 33023}, {1, 1, 1, 65793},   {255, 255, 255, 16777215},
  };
  frmColor d;
  // One dialog serves all the cases, so each preview has to replace the colour of the case before
  // it.
  for (const auto& c : cases) {
    d.SliderR->setValue(c.r);
    d.SliderG->setValue(c.g);
    d.SliderB->setValue(c.b);
    EXPECT_EQ(d.PictureRGBBackColor(), c.rgb) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(ColorDialog, SelectHidesAndHandsBackTheSliders) {
  frmColor d;
  // ShowModal blocks until the dialog is left, so the sliders are moved and the button clicked
  // from inside its loop. Blue is not touched and has to come back as its starting 0.
  WhenShown(d, [&d] {
    d.SliderR->setValue(255);
    d.SliderG->setValue(128);
    d.Command1->click();
  });
  const orvel::ColorChoice c = d.ShowModal();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(c.R, 255);
  EXPECT_EQ(c.G, 128);
  EXPECT_EQ(c.B, 0);
  EXPECT_EQ(c.PreviewRGB, 33023);
}

TEST(ColorDialog, FirstOpeningClosedAtOnceGivesBlack) {
  frmColor d;
  // Hiding the dialog is enough to end ShowModal, and the untouched sliders still come back as an
  // ordinary choice.
  WhenShown(d, [&d] { d.close(); });
  const orvel::ColorChoice c = d.ShowModal();
  EXPECT_EQ(c.R, 0);
  EXPECT_EQ(c.G, 0);
  EXPECT_EQ(c.B, 0);
  EXPECT_EQ(c.PreviewRGB, 0);
}

TEST(ColorDialog, CloseBoxOnlyHidesAndKeepsTheSliders) {
  frmColor d;
  WhenShown(d, [&d] {
    d.SliderB->setValue(200);
    EXPECT_FALSE(d.close());      // the close is refused ...
    EXPECT_FALSE(d.isVisible());  // ... and the dialog hidden instead
  });
  d.ShowModal();
  // The next opening shows the sliders as they were left.
  WhenShown(d, [&d] {
    EXPECT_EQ(d.SliderB->value(), 200);
    // Blue is the third byte, so 200 alone packs to 200 * 65536 = 13107200.
    EXPECT_EQ(d.PictureRGBBackColor(), 200 * 65536);
    d.Command1->click();
  });
  EXPECT_EQ(d.ShowModal().B, 200);
}

TEST(ColorDialog, EscDoesNothingEnterSelects) {
  frmColor d;
  bool stillShownAfterEsc = false;
  WhenShown(d, [&] {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    // Sampled between the two keys: Enter hides the dialog as well, so a check after ShowModal
    // could not tell which key had done it.
    stillShownAfterEsc = d.isVisible();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &enter);
  });
  d.ShowModal();
  EXPECT_TRUE(stillShownAfterEsc);
  EXPECT_FALSE(d.isVisible());
}

}  // namespace
