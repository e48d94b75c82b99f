// The screensaver program: the command line picks the settings dialog or the full-screen run;
// other command lines may name an X window of a screen saver host to draw into.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/AppIdentity.h"
#include "forms/QtRussian.h"
#include "render/LumenWidget.h"
#include "saver/SaverLogic.h"
#include "saver/XOptions.h"
#include "saver/XWindowRun.h"
#include "saver/mConstants.h"

// The name the program was started by (orvel-screensaver installed, the hack's link), for
// its messages.
std::string ProgramName(const char* argv0) {
  const std::string path = argv0 && *argv0 ? argv0 : "orvel-screensaver";
  return path.substr(path.find_last_of('/') + 1);
}

int main(int argc, char** argv) {
  const std::string commandLine = orvel::saver::JoinArguments(argc, argv);
  if (orvel::saver::CommandMode(commandLine) == orvel::saver::SaverMode::kNone) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (auto x = orvel::saver::ParseXRunOptions(words, std::getenv("XSCREENSAVER_WINDOW"))) {
      if (!*x) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), x->error().c_str());
        return 2;
      }
      QCoreApplication app(argc, argv);
      return orvel::saver::RunInXWindow(x->value(), ProgramName(argv[0]));
    }
    // Nothing to show: end at once without connecting to a display.
    return orvel::saver::mConstants::Main(commandLine);
  }
  orvel::LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  orvel::InstallQtRussian(app);
  orvel::InstallAppIdentity(app, orvel::kSaverDesktopName);
  return orvel::saver::mConstants::Main(commandLine);
}
