// The real screensaver program: started from an exported folder it draws the scene on
// the screen; the modes without a window end at once.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <filesystem>

#include "editor/ScreenSaveExport.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"
#include "tests/fakes/SphereScene.h"

namespace fs = std::filesystem;

namespace {

// The export test copies this file under another name; the test of the windowless modes starts it
// where it is.
const char* kProgram = ORVEL_SCREENSAVER_PATH;

// Pixels of the lit yellow sphere: red and green alike and high, little blue.
int YellowPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // A pixel of (200, 190, 20) counts. White fails on its blue, and pure red or green fails on
      // the other channel.
      if (c.red() > 110 && c.green() > 110 && c.blue() < 60 && std::abs(c.red() - c.green()) < 40)
        ++n;
    }
  return n;
}

// Captures the whole X screen with ImageMagick's import command. The image is null when the
// command cannot start, takes over 30 seconds, exits with an error or leaves no readable file.
QImage ScreenShot(const QString& file) {
  QProcess import;
  import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
  if (!import.waitForFinished(30000) || import.exitCode() != 0) return {};
  return QImage(file);
}

// An environment with its own settings folder, so the user's settings stay out.
QProcessEnvironment Environment(const QString& configHome) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  // A platform such as "offscreen" set for the test run would be inherited and keep the child
  // program off the real screen.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  return env;
}

TEST(ScreensaverProgram, RunsFromAnExportedFolderAndDrawsTheScene) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const fs::path root(tmp.path().toStdString());
  const fs::path editor = root / "editor";
  fs::create_directories(editor);
  fs::copy_file(kProgram, editor / "Nimbrel.dll");

  const orvel::SceneRecord s = orvel::fakes::SphereSceneRecord(1, 1, 0);
  ASSERT_TRUE(orvel::ExportScreenSaver(editor, s));
  const fs::path folder = editor / "ScreenSave";
  ASSERT_TRUE(fs::exists(folder / "basa.dll"));

  const QString before = tmp.filePath(QStringLiteral("before.png"));
  ASSERT_FALSE(ScreenShot(before).isNull()) << "import failed";

  QProcess saver;
  saver.setProcessEnvironment(Environment(tmp.filePath(QStringLiteral("config"))));
  saver.setWorkingDirectory(tmp.path());  // not the program's folder: the scene is found there
  saver.start(QString::fromStdString((folder / "ScreenSave.scr").string()), {QStringLiteral("/s")});
  ASSERT_TRUE(saver.waitForStarted(10000));

  // Screen shots until the sphere shows, while the program runs, for at most 15 s.
  QImage shot;
  int yellow = 0;
  const QDeadlineTimer deadline(15000);
  while (yellow < 1000 && !deadline.hasExpired()) {
    ASSERT_FALSE(saver.waitForFinished(50)) << saver.readAllStandardError().toStdString();
    shot = ScreenShot(tmp.filePath(QStringLiteral("shot.png")));
    yellow = shot.isNull() ? 0 : YellowPixels(shot);
  }
  EXPECT_GE(yellow, 1000);
  if (yellow < 1000 && !shot.isNull()) shot.save(QDir::temp().filePath("screensaver_run_fail.png"));

  saver.terminate();
  if (!saver.waitForFinished(5000)) {
    saver.kill();
    saver.waitForFinished(5000);
  }
}

// Without a window manager: another window holds the keyboard when the screensaver starts;
// it takes the keyboard itself, so the first Esc, sent as a key press to whichever window
// has the focus, ends it, every time, and the process is gone soon after.
TEST(ScreensaverProgram, TakesTheKeyboardAndTheFirstEscEndsIt) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const fs::path folder = fs::path(tmp.path().toStdString()) / "run";
  fs::create_directories(folder);
  fs::copy_file(kProgram, folder / "screensaver");
  orvel::SceneRecord scene;
  scene.SphereTable.Radius[0] = 2;
  scene.SphereTable.Red[0] = scene.SphereTable.Green[0] = 1;
  ASSERT_TRUE(orvel::WriteSceneFile(folder / "Basa.dll", scene));
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    QProcess other;  // the window that has the keyboard before
    other.start(QString::fromLatin1(ORVEL_X_HOST_WINDOW_PATH), {"50", "50"});
    ASSERT_TRUE(other.waitForStarted(10000) && other.waitForReadyRead(10000));
    other.readLine();
    other.write("focus\n");
    ASSERT_TRUE(other.waitForReadyRead(5000));
    other.readLine();

    QProcess saver;
    saver.setProcessEnvironment(Environment(tmp.filePath("config")));
    saver.start(QString::fromStdString((folder / "screensaver").string()), {QStringLiteral("/s")});
    ASSERT_TRUE(saver.waitForStarted(10000));
    QThread::msleep(1500);  // the window is up and drawing
    ASSERT_EQ(saver.state(), QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    const bool ended = saver.waitForFinished(3000);
    const qint64 ms = clock.elapsed();
    if (!ended) saver.kill();
    saver.waitForFinished(5000);
    other.write("quit\n");
    other.waitForFinished(5000);
    ASSERT_TRUE(ended) << "Esc was lost";
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_LT(ms, 1000);
  }
}

TEST(ScreensaverProgram, ModesWithoutAWindowEndAtOnceWithoutADisplay) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // Upper-case "/S" belongs here, while the lower-case "/s" of the test above opens the saver's
  // window.
  for (const QStringList& args :
       {QStringList{QStringLiteral("/p"), QStringLiteral("123")}, QStringList{QStringLiteral("/S")},
        QStringList{}, QStringList{QStringLiteral("/C")}, QStringList{QStringLiteral("x")}}) {
    QProcess p;
    QProcessEnvironment env = Environment(tmp.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));  // a window would need one
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QString::fromLatin1(kProgram), args);
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(10000)) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    // Qt reports a missing display on the error stream, so silence is part of the proof that no
    // window was tried.
    EXPECT_TRUE(p.readAllStandardError().isEmpty()) << args.join(' ').toStdString();
  }
}

}  // namespace
