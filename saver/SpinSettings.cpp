// The screensaver's stored spin settings, read and written by the settings dialog, the run
// mode and orvel-scene's turntable alike; Qt Core only, no windows.
#include <QSettings>
#include <QString>

#include "forms/Regional.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"

namespace orvel::saver::mConstants {
namespace {

QString Key(const char* name) { return QString(kSettingsGroup) + '/' + name; }

QSettings Store() {
  return QSettings(QSettings::UserScope, QString(kSettingsName), QString(kSettingsName));
}

float Read(QSettings& s, const char* name, char sep) {
  return SettingValue(s.value(Key(name), QString()).toString().toStdString(), sep);
}

void Write(QSettings& s, const char* name, float v, char sep) {
  s.setValue(Key(name), QString::fromStdString(SettingText(v, sep)));
}

}  // namespace

bool LoadSettings() {
  QSettings s = Store();
  if (s.value(Key("RotatedX"), QString()).toString().isEmpty()) return false;
  const char sep = UserDecimalSeparator();
  SpinX = Read(s, "RotatedX", sep);
  SpinY = Read(s, "RotatedY", sep);
  SpinZ = Read(s, "RotatedZ", sep);
  SpinSpeed = Read(s, "Angel", sep);
  return true;
}

void SaveSettings() {
  QSettings s = Store();
  const char sep = UserDecimalSeparator();
  Write(s, "RotatedX", SpinX, sep);
  Write(s, "RotatedY", SpinY, sep);
  Write(s, "RotatedZ", SpinZ, sep);
  Write(s, "Angel", SpinSpeed, sep);
  s.sync();
}

void ResetGlobals() { SpinX = SpinY = SpinZ = SpinSpeed = SpinAngle = 0; }

}  // namespace orvel::saver::mConstants
