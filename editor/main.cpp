// orvel, the 3D scene editor: starts in mConstants::Main.
#include <QApplication>
#include <cstdio>

#include "editor/CommandLine.h"
#include "editor/mConstants.h"
#include "forms/AppIdentity.h"
#include "forms/QtRussian.h"
#include "render/LumenWidget.h"

int main(int argc, char** argv) {
  // --help and --version answer at once, without a window or a display.
  QStringList given;
  for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  using Action = orvel::EditorCommandLine::Action;
  const Action asked = orvel::ReadEditorCommandLine(given).action;
  if (asked == Action::Help || asked == Action::Version) {
    const QString text = asked == Action::Help ? orvel::EditorUsage() : orvel::EditorVersion();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
  }
  orvel::mConstants::Trace("main");
  // Shared GL contexts (the About box draws with the main view's font) and the view's
  // surface format, both before the application object exists.
  orvel::LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  // Qt has taken out the options it knows (-display, -platform …); the rest is ours.
  const orvel::EditorCommandLine line = orvel::ReadEditorCommandLine(app.arguments().mid(1));
  if (line.action == Action::Refuse) {
    std::fprintf(stderr, "orvel: %s\n%s", line.message.toLocal8Bit().constData(),
                 orvel::EditorUsage().toLocal8Bit().constData());
    return 2;
  }
  orvel::InstallQtRussian(app);
  orvel::InstallAppIdentity(app, orvel::kEditorDesktopName);
  orvel::mConstants::Trace("application made");
  orvel::mConstants::Main(line.file.isEmpty() ? QStringList() : QStringList{line.file});
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
