// The settings dialog offscreen: load from the globals, the bar and label, OK and close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "SettingsSandbox.h"
#include "forms/FormUnits.h"
#include "saver/frmOptions.h"
#include "saver/mConstants.h"
#include "tests/fakes/TextFit.h"

using orvel::saver::frmOptions;
namespace mc = orvel::saver::mConstants;

// Pins the form as built, without showing it or loading settings. Places are given in twips and go
// through the same conversion helpers as pixels need, so the expectations do not fix one pixel
// size.
TEST(frmOptions, DesignedTextsAndPlaces) {
  SettingsSandbox box;
  frmOptions f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Настройка"));
  EXPECT_EQ(f.Frame1->title(), QStringLiteral("Поворот по осям"));
  EXPECT_EQ(f.Frame2->title(), QStringLiteral("Скорость"));
  // Written as an escape because the letter looks just like a Latin X; a caption typed with the
  // Latin one would fail here.
  EXPECT_EQ(f.ChkX->text(), QStringLiteral("Ось \u0425"));  // Cyrillic Ha
  EXPECT_EQ(f.ChkY->text(), QStringLiteral("Ось Y"));
  EXPECT_EQ(f.ChkZ->text(), QStringLiteral("Ось Z"));
  EXPECT_EQ(f.Command1->text(), QStringLiteral("OK"));
  EXPECT_TRUE(f.ChkX->isCheckable());
  EXPECT_EQ(f.VScroll1->minimum(), 0);
  EXPECT_EQ(f.VScroll1->maximum(), 32767);
  EXPECT_EQ(f.VScroll1->singleStep(), 1);
  EXPECT_EQ(f.VScroll1->pageStep(), 1);
  EXPECT_EQ(f.VScroll1->orientation(), Qt::Vertical);
  EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0x84, 0x44, 0xE3));
  EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(f.ChkY->geometry(), orvel::TwipRect(240, 600, 1095, 375));
  EXPECT_EQ(f.Command1->geometry(), orvel::TwipRect(2040, 240, 495, 2415));
  // A strip's geometry counts from its parent's corner, so the parent is part of its place: strip
  // 3 lies inside the first frame, strip 6 on the dialog itself.
  EXPECT_EQ(f.Picture1[3]->parentWidget(), f.Frame1);
  EXPECT_EQ(f.Picture1[6]->parentWidget(), &f);
  EXPECT_EQ(f.Picture1[9]->geometry(), orvel::TwipRect(2040, 100, 855, 255));
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  // Equal smallest and largest sizes keep the user from resizing the dialog.
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.pos(), QPoint(orvel::TwipsToPixels(4725), orvel::TwipsToPixels(3495)));
}

// With nothing stored, LoadSettings has to leave zeros in the globals, and the dialog built after
// it shows them. The order matters: the constructor reads the globals once.
TEST(frmOptions, NoSettingsOpensAllRaisedAtTheTop) {
  SettingsSandbox box;
  mc::LoadSettings();
  frmOptions f;
  EXPECT_FALSE(f.ChkX->isChecked());
  EXPECT_FALSE(f.ChkY->isChecked());
  EXPECT_FALSE(f.ChkZ->isChecked());
  EXPECT_EQ(f.VScroll1->value(), 0);
  EXPECT_EQ(f.Label1->text(), QStringLiteral(" 0"));
}

// The globals are set directly, without the store, to show that the constructor works from them.
// An axis counts as on at exactly 1, so 0.5 opens unchecked.
TEST(frmOptions, LoadChecksOnlyExactOnes) {
  SettingsSandbox box;
  mc::SpinX = 1, mc::SpinY = 0.5f, mc::SpinZ = 1;
  frmOptions f;
  EXPECT_TRUE(f.ChkX->isChecked());
  EXPECT_FALSE(f.ChkY->isChecked());
  EXPECT_TRUE(f.ChkZ->isChecked());
  EXPECT_EQ(mc::SpinY, 0.5f);  // an unchecked box leaves its value alone at load
}

// Follows one value through: "0.25" loads as 0.25, times ten is 2.5, which rounds to the even 2.
// The label then says " .2", and the global is already 0.2 before OK is pressed, which stores
// "0.2".
TEST(frmOptions, StoredQuarterOpensAtTwoAndOkStoresPointTwo) {
  SettingsSandbox box;
  // Speeds are stored as text with a decimal separator, so the locale is fixed to one that writes
  // a point.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  SettingsSandbox::Put("RotatedX", "0");
  SettingsSandbox::Put("RotatedY", "0");
  SettingsSandbox::Put("RotatedZ", "0");
  SettingsSandbox::Put("Angel", "0.25");
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinSpeed, 0.25f);
  frmOptions f;
  EXPECT_EQ(f.VScroll1->value(), 2);
  EXPECT_EQ(f.Label1->text(), QStringLiteral(" .2"));
  EXPECT_EQ(mc::SpinSpeed, 0.2f);
  f.show();
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(SettingsSandbox::Value("Angel"), "0.2");
}

// What OK stores is what the dialog showed, also for stored speeds the bar cannot show.
TEST(frmOptions, OkStoresTheShownSpeed) {
  // Out-of-range speeds are held at the bar's ends: 5000 would need 50000 tenths and stops at
  // 32767, shown as 3276.7. For those that land on 0 the bar does not move, and a Qt slider sends
  // no valueChanged for an unchanged value, so the dialog cannot rely on that signal to correct
  // the global.
  struct Case {
    const char* stored;
    int bar;
    const char* label;
    const char* saved;
  } cases[] = {{"-5", 0, " 0", "0"},
               {"-0.04", 0, " 0", "0"},
               {"0.04", 0, " 0", "0"},
               {"5000", 32767, " 3276.7", "3276.7"},
               {"1.5", 15, " 1.5", "1.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsSandbox box;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* axis : {"RotatedX", "RotatedY", "RotatedZ"}) SettingsSandbox::Put(axis, "0");
    SettingsSandbox::Put("Angel", c.stored);
    mc::LoadSettings();
    // Loading keeps the stored number as it is, even -5; bringing it into range is the dialog's
    // work.
    ASSERT_EQ(mc::SpinSpeed, std::strtof(c.stored, nullptr));
    frmOptions f;
    EXPECT_EQ(f.VScroll1->value(), c.bar);
    EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.label));
    f.show();
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(SettingsSandbox::Value("Angel"), c.saved);
  }
}

// Changes reach the globals without OK, which is needed just for storing them. Neighbouring values
// in the table differ, since setting the bar to its present value would send no signal. The last
// one is 0, the starting point for the single step that follows.
TEST(frmOptions, BarAndButtonsChangeTheGlobalsAtOnce) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  struct Case {
    int value;
    const char* text;
    float speed;
  } cases[] = {{5, " .5", 0.5f},
               {15, " 1.5", 1.5f},
               {20, " 2", 2.0f},
               {32767, " 3276.7", 3276.7f},
               {0, " 0", 0.0f}};
  for (const auto& c : cases) {
    f.VScroll1->setValue(c.value);
    EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(mc::SpinSpeed, c.speed) << c.value;
  }
  // The down arrow raises the speed by a tenth.
  f.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(f.VScroll1->value(), 1);
  EXPECT_EQ(f.Label1->text(), QStringLiteral(" .1"));
  QTest::mouseClick(f.ChkY, Qt::LeftButton);
  EXPECT_EQ(mc::SpinY, 1.0f);
  QTest::mouseClick(f.ChkY, Qt::LeftButton);
  EXPECT_EQ(mc::SpinY, 0.0f);
  f.ChkZ->click();
  EXPECT_EQ(mc::SpinZ, 1.0f);
}

// OK writes the keys even if nothing was changed, so an empty store ends up holding explicit
// zeros.
TEST(frmOptions, OkWithoutTouchingWritesAllFourKeys) {
  SettingsSandbox box;
  mc::LoadSettings();
  frmOptions f;
  f.show();
  f.Command1->click();
  EXPECT_EQ(SettingsSandbox::Value("RotatedX"), "0");
  EXPECT_EQ(SettingsSandbox::Value("RotatedY"), "0");
  EXPECT_EQ(SettingsSandbox::Value("RotatedZ"), "0");
  EXPECT_EQ(SettingsSandbox::Value("Angel"), "0");
}

// Ones are saved first, so the zeros found at the end must have been written by OK and cannot be
// mere defaults.
TEST(frmOptions, UncheckingAllStoresZeros) {
  SettingsSandbox box;
  mc::SpinX = mc::SpinY = mc::SpinZ = 1;
  mc::SaveSettings();
  frmOptions f;
  f.show();
  f.ChkX->click(), f.ChkY->click(), f.ChkZ->click();
  f.Command1->click();
  EXPECT_EQ(SettingsSandbox::Value("RotatedX"), "0");
  EXPECT_EQ(SettingsSandbox::Value("RotatedY"), "0");
  EXPECT_EQ(SettingsSandbox::Value("RotatedZ"), "0");
}

// The globals and the store part ways here: the click has already set SpinX to 1, but closing the
// window counts as Rejected and leaves the store empty.
TEST(frmOptions, CloseWithoutOkWritesNothing) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  f.ChkX->click();
  f.VScroll1->setValue(40);
  EXPECT_EQ(mc::SpinX, 1.0f);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_FALSE(SettingsSandbox::Has("RotatedX"));
  EXPECT_FALSE(SettingsSandbox::Has("Angel"));
}

// QDialog rejects itself on Escape by default, so the form has to keep that key from reaching it.
TEST(frmOptions, EscapeDoesNotCloseTheDialog) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(SettingsSandbox::Has("RotatedX"));
}

// Push buttons in a QDialog take Enter as a click by default, which would toggle a focused axis or
// press OK from elsewhere. Return and the keypad's Enter are separate keys in Qt, so both are
// tried on the axes.
TEST(frmOptions, EnterTogglesNoAxisAndOnlyTheFocusedOkButtonTakesIt) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  // setFocus takes effect in the active window, and under an offscreen platform that cannot be
  // left to a window manager.
  QApplication::setActiveWindow(&f);
  for (QPushButton* b : {f.ChkX, f.ChkY, f.ChkZ}) {
    b->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(b, key);
      EXPECT_FALSE(b->isChecked()) << b->text().toStdString() << ' ' << key;
    }
  }
  EXPECT_EQ(mc::SpinX, 0.0f);
  EXPECT_EQ(mc::SpinY, 0.0f);
  EXPECT_EQ(mc::SpinZ, 0.0f);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(SettingsSandbox::Has("RotatedX"));
  // Space still works the toggle, as on a check box.
  f.ChkY->setFocus();
  QTest::keyClick(f.ChkY, Qt::Key_Space);
  EXPECT_EQ(mc::SpinY, 1.0f);
  f.Command1->setFocus();
  QTest::keyClick(f.Command1, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(SettingsSandbox::Value("RotatedY"), "1");
}

// Main blocks in the modal dialog until it closes, so the dialog has to be worked from a timer
// that runs inside its event loop.
TEST(frmOptions, SettingsModeShowsTheDialogModallyAndReturnsWhenItCloses) {
  SettingsSandbox box;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  SettingsSandbox::Put("RotatedX", "1");
  SettingsSandbox::Put("RotatedY", "0");
  SettingsSandbox::Put("RotatedZ", "0");
  SettingsSandbox::Put("Angel", "1.5");
  bool sawLoadedDialog = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
    // No modal dialog is up yet: wait for the next tick. Once there is one, the timer is stopped
    // first, so the steps below run a single time.
    if (!d) return;
    poll.stop();
    // Read before the bar is moved, as proof that Main loaded the stored "1" and "1.5" before
    // building the dialog.
    sawLoadedDialog = d->ChkX->isChecked() && d->VScroll1->value() == 15;
    d->VScroll1->setValue(7);
    d->Command1->click();
  });
  poll.start();
  EXPECT_EQ(mc::Main("/c:123"), 0);
  EXPECT_TRUE(sawLoadedDialog);
  EXPECT_EQ(SettingsSandbox::Value("RotatedX"), "1");
  EXPECT_EQ(SettingsSandbox::Value("Angel"), "0.7");
}

namespace {

// A grab paints the widget and its children but not siblings lying over it, so the edge strips do
// not show in a button's picture. The fixed format makes pixels comparable.
QImage Shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels within a small distance of `c`, so the caption's antialiased glyphs count.
int PixelsNear(const QImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      // The distance is the sum over the three channels: 10 off in each makes 30 and counts, 14
      // off in each makes 42 and does not.
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
              std::abs(p.blue() - c.blue()) <
          40)
        ++n;
    }
  return n;
}

// The part of a button the dialog's edge strips leave in sight, in the button's parent.
QRect Uncovered(const frmOptions& f, const QPushButton* b) {
  QRect r = b->geometry();
  for (const QWidget* strip : f.Picture1) {
    // Geometries can be compared just between children of one parent, as they count from its
    // corner.
    if (strip->parentWidget() != b->parentWidget()) continue;
    const QRect s = strip->geometry().intersected(r);
    if (s.isEmpty()) continue;
    // A strip is cut off when it spans the full side of what is left so far; one lying across the
    // middle or over a corner changes nothing. QRect's right and bottom are inclusive, hence the
    // one added or taken: a strip over columns 0 to 9 makes the new left 10.
    if (s.height() == r.height()) {  // a strip down one side
      if (s.left() == r.left())
        r.setLeft(s.right() + 1);
      else if (s.right() == r.right())
        r.setRight(s.left() - 1);
    } else if (s.width() == r.width()) {  // a strip along the top or bottom
      if (s.top() == r.top())
        r.setTop(s.bottom() + 1);
      else if (s.bottom() == r.bottom())
        r.setBottom(s.top() - 1);
    }
  }
  return r;
}

}  // namespace

// The axis buttons and OK are flat faces in the form's colours with their captions in
// their text colours; a checked axis or a pressed OK shows a darker face.
TEST(frmOptions, ButtonsDrawnFlatInTheirColoursWithAVisiblePressedState) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  struct Case {
    QPushButton* button;
    QColor face, text;
  } cases[] = {
      {f.ChkX, QColor(0x84, 0x44, 0xE3), QColor(0x00, 0xC0, 0xC0)},
      {f.ChkY, QColor(0x84, 0x44, 0xE3), QColor(0xFF, 0xC0, 0x80)},
      {f.ChkZ, QColor(0x84, 0x44, 0xE3), QColor(0xFF, 0x80, 0x80)},
      {f.Command1, QColor(0xFF, 0x80, 0x80), f.palette().color(QPalette::ButtonText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->text().toStdString());
    const QImage raised = Shot(c.button);
    const QPoint inside(4, 4);
    EXPECT_EQ(raised.pixelColor(inside).rgb(), c.face.rgb());
    EXPECT_GT(PixelsNear(raised, c.text), 4) << "caption not in its colour";
    // The axes show their state by being checked. OK has no checked state, so it is held down
    // instead; setDown sends no click, and the dialog stays open.
    if (c.button->isCheckable())
      c.button->setChecked(true);
    else
      c.button->setDown(true);
    const QImage pressed = Shot(c.button);
    // Any darker shade will do; the exact pressed colour is not fixed here.
    EXPECT_LT(pressed.pixelColor(inside).lightness(), raised.pixelColor(inside).lightness());
    EXPECT_GT(PixelsNear(pressed, c.text), 4);
    c.button->setDown(false);
  }
}

// Every caption of the dialog fits: the frames' titles, and each button's caption within
// the part of the button the edge strips leave in sight.
TEST(frmOptions, CaptionsFitTheirRoom) {
  SettingsSandbox box;
  frmOptions f;
  for (QGroupBox* frame : {f.Frame1, f.Frame2}) {
    const auto fit = orvel::testing::GroupTitleFit(frame);
    EXPECT_TRUE(fit.fits) << frame->title().toStdString() << ": " << fit.Describe();
  }
  for (QPushButton* b : {f.ChkX, f.ChkY, f.ChkZ, f.Command1}) {
    // Measured against the visible part and not the whole button, because a caption that fits the
    // button could still run under a strip.
    const auto fit = orvel::testing::Fit(b->font(), b->text(), Uncovered(f, b), false);
    EXPECT_TRUE(fit.fits) << b->text().toStdString() << ": " << fit.Describe();
  }
  // The widest speed stays inside its frame.
  f.VScroll1->setValue(32767);
  // The label has to grow with its text for this to mean anything, and right() is the last column
  // it covers, so the frame's last column is width() - 1.
  EXPECT_LE(f.Label1->geometry().right(), f.Frame2->width() - 1) << f.Label1->width();
}
