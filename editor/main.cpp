// orvel, the 3D scene editor: starts in mConstants::Main.
#include <QApplication>
#include <cstdio>

#include "editor/CommandLine.h"
#include "editor/mConstants.h"
#include "forms/AppIdentity.h"
#include "forms/QtRussian.h"
#include "render/LumenWidget.h"

int main(int argc, char** argv) {
  // The command line is answered before the application object exists, so --help,
  // --version and a wrong option are told the same with and without a display.
  QStringList given;
  for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  using Action = orvel::EditorCommandLine::Action;
  const orvel::EditorCommandLine line = orvel::ReadEditorCommandLine(given);
  if (line.action == Action::Help || line.action == Action::Version) {
    const QString text =
        line.action == Action::Help ? orvel::EditorUsage() : orvel::EditorVersion();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line.action == Action::Refuse) {
    std::fprintf(stderr, "orvel: %s\n%s", line.message.toLocal8Bit().constData(),
                 orvel::EditorUsage().toLocal8Bit().constData());
    return 2;
  }
  orvel::mConstants::Trace("main");
  // Shared GL contexts (the About box draws with the main view's font) and the view's
  // surface format, both before the application object exists.
  orvel::LumenWidget::PrepareApplication();
  QApplication app(argc, argv);  // takes out Qt's own options, which the line skipped
  orvel::InstallQtRussian(app);
  orvel::InstallAppIdentity(app, ORVEL_APP_ID);
  orvel::mConstants::Trace("application made");
  orvel::mConstants::Main(line.file.isEmpty() ? QStringList() : QStringList{line.file});
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
