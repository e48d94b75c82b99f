// The screensaver's start procedure (its settings store is SpinSettings.cpp).
#include "saver/mConstants.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "saver/CXXX.h"
#include "saver/SaverLogic.h"
#include "saver/frmMain.h"
#include "saver/frmOptions.h"

namespace orvel::saver::mConstants {
namespace {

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

int Main(const std::string& commandLine) {
  LoadSettings();
  switch (CommandMode(commandLine)) {
    case SaverMode::kSettings: {
      frmOptions dialog;
      dialog.exec();
      return 0;
    }
    case SaverMode::kRun: return RunScreenSaver();
    // No widget is created on this path, so main can take it without a QApplication.
    case SaverMode::kNone: break;
  }
  return 0;
}

}  // namespace orvel::saver::mConstants
