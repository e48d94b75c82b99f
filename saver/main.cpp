// The screensaver program: the command line picks the settings dialog or the full-screen run.
#include <QApplication>

#include "render/LumenWidget.h"
#include "render/QtRussian.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"

int main(int argc, char** argv) {
  const std::string commandLine = orvel::saver::JoinArguments(argc, argv);
  if (orvel::saver::CommandMode(commandLine) == orvel::saver::SaverMode::kNone) {
    // Nothing to show: end at once without connecting to a display.
    return orvel::saver::mConstants::Main(commandLine);
  }
  orvel::LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  orvel::InstallQtRussian(app);
  return orvel::saver::mConstants::Main(commandLine);
}
