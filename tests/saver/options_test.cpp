// The settings dialog offscreen: load from the globals, the bar and label, OK and close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "SettingsSandbox.h"
#include "saver/Twips.h"
#include "saver/frmOptions.h"
#include "saver/mConstants.h"

using orvel::saver::frmOptions;
namespace mc = orvel::saver::mConstants;

TEST(frmOptions, DesignedTextsAndPlaces) {
  SettingsSandbox box;
  frmOptions f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Настройка"));
  EXPECT_EQ(f.Frame1->title(), QStringLiteral("Поворот по осям"));
  EXPECT_EQ(f.Frame2->title(), QStringLiteral("Скорость"));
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
  EXPECT_EQ(f.ChkY->geometry(), orvel::saver::TwipsRect(240, 600, 1095, 375));
  EXPECT_EQ(f.Command1->geometry(), orvel::saver::TwipsRect(2040, 240, 495, 2415));
  EXPECT_EQ(f.Picture1[3]->parentWidget(), f.Frame1);
  EXPECT_EQ(f.Picture1[6]->parentWidget(), &f);
  EXPECT_EQ(f.Picture1[9]->geometry(), orvel::saver::TwipsRect(2040, 100, 855, 255));
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.pos(), QPoint(orvel::saver::TwipsToPixels(4725), orvel::saver::TwipsToPixels(3495)));
}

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

TEST(frmOptions, LoadChecksOnlyExactOnes) {
  SettingsSandbox box;
  mc::SpinX = 1, mc::SpinY = 0.5f, mc::SpinZ = 1;
  frmOptions f;
  EXPECT_TRUE(f.ChkX->isChecked());
  EXPECT_FALSE(f.ChkY->isChecked());
  EXPECT_TRUE(f.ChkZ->isChecked());
  EXPECT_EQ(mc::SpinY, 0.5f);  // an unchecked box leaves its value alone at load
}

TEST(frmOptions, StoredQuarterOpensAtTwoAndOkStoresPointTwo) {
  SettingsSandbox box;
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

TEST(frmOptions, EscapeDoesNotCloseTheDialog) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(SettingsSandbox::Has("RotatedX"));
}

TEST(frmOptions, EnterTogglesNoAxisAndOnlyTheFocusedOkButtonTakesIt) {
  SettingsSandbox box;
  frmOptions f;
  f.show();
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
    if (!d) return;
    poll.stop();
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
