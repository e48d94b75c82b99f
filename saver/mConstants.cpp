// The screensaver's start procedure and settings store.
#include "saver/mConstants.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "render/Regional.h"
#include "saver/CXXX.h"
#include "saver/SaverLogic.h"
#include "saver/frmMain.h"
#include "saver/frmOptions.h"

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

// Run mode's window and renderer live until the program ends.
std::unique_ptr<frmMain> MainForm;
std::unique_ptr<CXXX> Renderer;

// Without a window manager nobody gives the new window the keyboard, and asking before the
// window is on the screen does nothing: ask again until it has it (for two seconds at most).
void TakeKeyboardFocus(QWidget& form) {
  auto* retry = new QTimer(&form);
  auto* tries = new int(0);
  QObject::connect(retry, &QTimer::timeout, &form, [&form, retry, tries] {
    if (form.isActiveWindow() || ++*tries > 100) {
      retry->stop();
      delete tries;
      return;
    }
    form.activateWindow();
  });
  retry->start(20);
}

int RunScreenSaver() {
  MainForm = std::make_unique<frmMain>();  // its load handler hides the cursor, reads the scene
  Lumen& view = MainForm->View();
  Renderer = std::make_unique<CXXX>(view);
  MainForm->SetRenderer(Renderer.get());
  view.InitGraphics();
  MainForm->show();
  MainForm->activateWindow();
  TakeKeyboardFocus(*MainForm);
  view.SetAnimate(true);
  const int rc = QApplication::exec();
  // Nothing of the run needs keeping (the settings are written by the dialog only): end at
  // once, without the teardown of the GL driver, which can take seconds after the window
  // is gone.
  MainForm->hide();
  QCoreApplication::processEvents();
  std::fflush(nullptr);
  std::_Exit(rc);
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

int Main(const std::string& commandLine) {
  LoadSettings();
  switch (CommandMode(commandLine)) {
    case SaverMode::kSettings: {
      frmOptions dialog;
      dialog.exec();
      return 0;
    }
    case SaverMode::kRun: return RunScreenSaver();
    case SaverMode::kNone: break;
  }
  return 0;
}

void ResetGlobals() { SpinX = SpinY = SpinZ = SpinSpeed = SpinAngle = 0; }

}  // namespace orvel::saver::mConstants
