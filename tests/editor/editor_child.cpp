// The editor as its own program for the tests that end editors from outside (signals, the
// close box, keys on the display): the program exactly as main() runs it, with the user's
// unsaved work made once the window shows: `spheres` new spheres from the toolbar.
// Usage: editor_child SPHERES [SCENE]. Prints "ready" when the work is in the scene. A line
// "overflow" on standard input makes the user-interface thread overflow its stack, as a
// runaway recursion in a reader would.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "editor/mConstants.h"
#include "forms/QtRussian.h"
#include "render/LumenWidget.h"

namespace {

using namespace orvel;

// Adds one sphere after a few frames, then the next, then says "ready".
void Work(int left) {
  frmMain* form = mConstants::MainForm.get();
  if (!form || !form->isVisible()) {
    QTimer::singleShot(50, [left] { Work(left); });
    return;
  }
  auto frames = std::make_shared<int>(0);
  auto conn = std::make_shared<QMetaObject::Connection>();
  *conn = QObject::connect(form, &frmMain::frameDrawn, form, [form, frames, conn, left] {
    if (++*frames < 3) return;
    QObject::disconnect(*conn);
    if (left == 0) {
      std::printf("ready\n");
      std::fflush(stdout);
      return;
    }
    if (QAction* sphere = FindButton(*form->Toolbar1, QStringLiteral("sphere"))) sphere->trigger();
    Work(left - 1);
  });
}

// Deeper and deeper until the stack is gone; the frame's bytes keep it from being a loop.
volatile int g_depthLimit = INT_MAX;
[[gnu::noinline]] int Deeper(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= g_depthLimit) return frame[0];
  return Deeper(depth + 1) + frame[0];
}

// Commands on standard input, one a line.
void ListenToStandardInput(QObject* parent) {
  auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
    char buf[64];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf - 1);
    if (n <= 0) {
      notifier->setEnabled(false);
      return;
    }
    buf[n] = '\0';
    if (std::string_view(buf).starts_with("overflow")) std::printf("%d\n", Deeper(0));
  });
}

}  // namespace

int main(int argc, char** argv) {
  LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  // The data folder of the editor itself.
  QCoreApplication::setApplicationName(QStringLiteral("orvel"));
  InstallQtRussian(app);
  const int spheres = argc > 1 ? std::atoi(argv[1]) : 0;
  mConstants::Main(app.arguments().mid(2));
  Work(spheres);
  ListenToStandardInput(&app);
  const int rc = app.exec();
  mConstants::Shutdown();
  return rc;
}
