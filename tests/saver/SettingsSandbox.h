// A fresh, private user settings folder for one test, and the saver globals reset.
#pragma once

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include "saver/mConstants.h"

// Points QSettings at a temporary folder and resets the saver's globals on entry and exit, so it
// must be created before the code under test opens its settings.
struct SettingsSandbox {
  QTemporaryDir dir;
  // Default construction copies the current default locale, which the destructor puts back if a
  // test changed it.
  QLocale previousLocale;
  SettingsSandbox() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    orvel::saver::mConstants::ResetGlobals();
  }
  ~SettingsSandbox() {
    QLocale::setDefault(previousLocale);
    orvel::saver::mConstants::ResetGlobals();
  }
  // The store as the program sees it.
  static QSettings Store() {
    return QSettings(QSettings::UserScope, QStringLiteral("ScreenSave"),
                     QStringLiteral("ScreenSave"));
  }
  static QString Value(const char* key) {
    QSettings s = Store();
    return s.value(QStringLiteral("Options/") + key).toString();
  }
  static bool Has(const char* key) {
    QSettings s = Store();
    return s.contains(QStringLiteral("Options/") + key);
  }
  static void Put(const char* key, const QString& v) {
    QSettings s = Store();
    s.setValue(QStringLiteral("Options/") + key, v);
    // Writes the value out at once, so other QSettings objects can read it.
    s.sync();
  }
};
