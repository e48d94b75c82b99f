// The four settings in the user store: first run, round trip, the user's number format.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "SettingsSandbox.h"
#include "forms/Regional.h"
#include "saver/mConstants.h"

namespace mc = orvel::saver::mConstants;

TEST(SaverSettings, FirstRunReadsNothingAndStandsStill) {
  SettingsSandbox box;
  mc::SpinX = 0;
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinX, 0.0f);
  EXPECT_EQ(mc::SpinY, 0.0f);
  EXPECT_EQ(mc::SpinZ, 0.0f);
  EXPECT_EQ(mc::SpinSpeed, 0.0f);
}

// RotatedX decides whether settings count as stored. With an empty text there, the valid 1 and 5
// in the other entries are ignored and the values stay at zero.
TEST(SaverSettings, EmptyRotatedXMeansNothingIsRead) {
  SettingsSandbox box;
  SettingsSandbox::Put("RotatedX", "");
  SettingsSandbox::Put("RotatedY", "1");
  SettingsSandbox::Put("Angel", "5");
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinY, 0.0f);
  EXPECT_EQ(mc::SpinSpeed, 0.0f);
}

TEST(SaverSettings, RoundTripAsTexts) {
  SettingsSandbox box;
  // The default locale holds for the whole process and outlives the test, so each test that
  // depends on the number format sets its own.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  mc::SpinX = 1, mc::SpinY = 0, mc::SpinZ = 1, mc::SpinSpeed = 2.5f;
  mc::SaveSettings();
  EXPECT_EQ(SettingsSandbox::Value("RotatedX"), "1");
  EXPECT_EQ(SettingsSandbox::Value("RotatedY"), "0");
  EXPECT_EQ(SettingsSandbox::Value("RotatedZ"), "1");
  EXPECT_EQ(SettingsSandbox::Value("Angel"), "2.5");
  // The store is the user's "ScreenSave" application file, group "Options".
  EXPECT_TRUE(QFileInfo(QDir(box.dir.path()).filePath("ScreenSave/ScreenSave.conf")).exists());

  // Clearing the globals makes sure that the values compared below come from the store. SpinAngle
  // has no entry there and stays 0.
  mc::ResetGlobals();
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinX, 1.0f);
  EXPECT_EQ(mc::SpinY, 0.0f);
  EXPECT_EQ(mc::SpinZ, 1.0f);
  EXPECT_EQ(mc::SpinSpeed, 2.5f);
  EXPECT_EQ(mc::SpinAngle, 0.0f);
}

TEST(SaverSettings, UserNumberFormatWithComma) {
  SettingsSandbox box;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(orvel::UserDecimalSeparator(), ',');
  mc::SpinX = 0, mc::SpinY = 1, mc::SpinZ = 0, mc::SpinSpeed = 0.2f;
  mc::SaveSettings();
  // The float 0.2 must be stored in its short form with the user's comma, and reading it back must
  // give the very same float.
  EXPECT_EQ(SettingsSandbox::Value("Angel"), "0,2");
  mc::ResetGlobals();
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinY, 1.0f);
  EXPECT_EQ(mc::SpinSpeed, 0.2f);
}

TEST(SaverSettings, TextsThatAreNotNumbersReadAsZero) {
  SettingsSandbox box;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // A filled RotatedX is needed here, or loading would stop before it came to the bad texts.
  SettingsSandbox::Put("RotatedX", "1");
  SettingsSandbox::Put("RotatedY", "ja");
  // In the US format the comma separates groups of three digits, so this text is no number at all:
  // the speed becomes 0, not 1.5 or 15.
  SettingsSandbox::Put("Angel", "1,5");
  mc::LoadSettings();
  EXPECT_EQ(mc::SpinX, 1.0f);
  EXPECT_EQ(mc::SpinY, 0.0f);
  EXPECT_EQ(mc::SpinZ, 0.0f);  // missing
  EXPECT_EQ(mc::SpinSpeed, 0.0f);
}

TEST(SaverSettings, MainWithoutWindowModesEndsAtOnce) {
  SettingsSandbox box;
  // The mode letters are case-sensitive: capital /S and /C open nothing. No RotatedX entry
  // afterwards shows that nothing was saved either.
  for (const char* line : {"", "x", "/p 123", "/S", "/C"}) {
    EXPECT_EQ(mc::Main(line), 0) << line;
    EXPECT_FALSE(SettingsSandbox::Has("RotatedX"));
  }
}
