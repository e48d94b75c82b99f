// The screensaver inside an X screen saver host: this test is the host. It makes a window,
// starts the program on it and reads the window's own pixels, then ends the program with a
// signal and checks how and how quickly it ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scene/SceneFile.h"
#include "tests/fakes/CostlyScene.h"
#include "tests/fakes/SphereScene.h"

namespace fs = std::filesystem;

namespace {

const char* kProgram = ORVEL_SCREENSAVER_PATH;
const char* kHost = ORVEL_X_HOST_WINDOW_PATH;

struct Rgb {
  int r, g, b;
};

// The host's window, made and read by the helper program on the display.
class HostWindow {
 public:
  HostWindow(int width, int height, bool depthBuffer = true) {
    QStringList args{QString::number(width), QString::number(height)};
    if (!depthBuffer) args << QStringLiteral("nodepth");
    helper_.start(QString::fromLatin1(kHost), args);
    if (helper_.waitForStarted(10000) && helper_.waitForReadyRead(10000))
      id_ = helper_.readLine().trimmed().toStdString();
  }
  ~HostWindow() { Close(); }
  // Destroys the window, as a host does when it closes its preview.
  void Close() {
    if (helper_.state() != QProcess::Running) return;
    helper_.write("quit\n");
    if (!helper_.waitForFinished(5000)) helper_.kill();
  }
  bool Ok() const { return id_.rfind("0x", 0) == 0; }
  std::string Id() const { return id_; }
  void Resize(int width, int height) {
    Ask("size " + std::to_string(width) + " " + std::to_string(height));
  }
  // The pixel at (x, y) as the X server holds it.
  Rgb Pixel(int x, int y) {
    Rgb c{0, 0, 0};
    std::sscanf(Ask("pixel " + std::to_string(x) + " " + std::to_string(y)).c_str(), "%d %d %d",
                &c.r, &c.g, &c.b);
    return c;
  }

 private:
  std::string Ask(const std::string& command) {
    helper_.write((command + "\n").c_str());
    while (!helper_.canReadLine())
      if (!helper_.waitForReadyRead(5000)) return {};
    return helper_.readLine().trimmed().toStdString();
  }

  QProcess helper_;
  std::string id_;
};

bool IsBlue(Rgb c) { return c.b > 120 && c.r < c.b / 2 && c.g < c.b / 2; }
bool IsBackground(Rgb c) {  // the clear colour 0.3, 0.3, 0.3
  auto near = [](int v) { return v >= 72 && v <= 82; };
  return near(c.r) && near(c.g) && near(c.b);
}

class XHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(tmp.isValid());
    root = fs::path(tmp.path().toStdString());
    env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", tmp.filePath("config"));
    env.insert("XDG_DATA_HOME", tmp.filePath("data"));
    env.remove("XSCREENSAVER_WINDOW");
  }
  void TearDown() override {
    if (saver.state() != QProcess::NotRunning) {
      saver.kill();
      saver.waitForFinished(5000);
    }
  }

  // A blue sphere of radius 2 at the origin, written as `file`.
  std::string SphereScene(const fs::path& file) {
    const orvel::SceneRecord s = orvel::fakes::SphereSceneRecord(0, 0, 1);
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(orvel::WriteSceneFile(file, s));
    return file.string();
  }

  // Writes the four settings as the settings dialog stores them.
  void StoreSettings(const char* x, const char* y, const char* z, const char* speed) {
    const fs::path dir = root / "config" / "ScreenSave";
    fs::create_directories(dir);
    std::ofstream(dir / "ScreenSave.conf") << "[Options]\nRotatedX=" << x << "\nRotatedY=" << y
                                           << "\nRotatedZ=" << z << "\nAngel=" << speed << "\n";
  }

  // A blue sphere of radius 1 right of the centre.
  static orvel::SceneRecord RightSphere() {
    orvel::SceneRecord s;
    s.Signature = {'Z', 'V', 'N'};
    auto& t = s.SphereTable;
    t.Radius[0] = 1;
    t.X[0] = 3;
    t.Blue[0] = 1;
    t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 1;
    return s;
  }

  void Start(const QStringList& args) {
    saver.setProcessEnvironment(env);
    saver.setWorkingDirectory(tmp.path());
    saver.start(QString::fromLatin1(kProgram), args);
    ASSERT_TRUE(saver.waitForStarted(10000));
  }

  // Waits for the window to show the picture: `check` holds, the program still running.
  bool WaitFor(const std::function<bool()>& check) {
    return QTest::qWaitFor([&] { return saver.state() != QProcess::Running || check(); }, 20000) &&
           saver.state() == QProcess::Running;
  }

  // Sends `signal` and returns the milliseconds until the program ended.
  qint64 EndWith(int signal) {
    QElapsedTimer clock;
    clock.start();
    ::kill(saver.processId(), signal);
    saver.waitForFinished(10000);
    return clock.elapsed();
  }

  QTemporaryDir tmp;
  fs::path root;
  QProcessEnvironment env;
  QProcess saver;
};

TEST_F(XHost, DrawsIntoTheGivenWindowFillsItFollowsItsSizeAndEndsOnSigterm) {
  HostWindow host(200, 150);
  ASSERT_TRUE(host.Ok());
  Start({"-window-id", QString::fromStdString(host.Id()), "-scene",
         QString::fromStdString(SphereScene(root / "sphere.3dx"))});
  ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(100, 75)); }))
      << saver.readAllStandardError().toStdString();
  EXPECT_TRUE(IsBackground(host.Pixel(3, 3)));
  EXPECT_TRUE(IsBackground(host.Pixel(196, 146)));

  // Larger: the picture fills the new size, the sphere at its new centre.
  host.Resize(400, 300);
  ASSERT_TRUE(WaitFor([&] {
    return IsBlue(host.Pixel(200, 150)) && IsBackground(host.Pixel(396, 296)) &&
           IsBackground(host.Pixel(280, 150 - 110));
  })) << saver.readAllStandardError().toStdString();

  const qint64 ms = EndWith(SIGTERM);
  EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
  EXPECT_LT(ms, 1000);
}

// The host closes its preview: the window goes away under the program, which ends at once
// and quietly, as after a signal.
TEST_F(XHost, AWindowThatGoesAwayEndsTheRunQuietly) {
  HostWindow host(160, 120);
  ASSERT_TRUE(host.Ok());
  Start({"--window-id", QString::fromStdString(host.Id()), "--scene",
         QString::fromStdString(SphereScene(root / "sphere.3dx"))});
  ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(80, 60)); }))
      << saver.readAllStandardError().toStdString();
  host.Close();
  ASSERT_TRUE(saver.waitForFinished(5000));
  EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(saver.exitCode(), 0);
  EXPECT_EQ(saver.readAllStandardError().toStdString(), "");
}

// "Show frame rate": the rate in the bottom-left corner, white text on a black box; without
// it the corner is the scene's background.
TEST_F(XHost, FpsDrawsTheFrameRateInTheBottomLeftCorner) {
  const QString scene = QString::fromStdString(SphereScene(root / "sphere.3dx"));
  constexpr int W = 200, H = 150;
  for (bool fps : {false, true}) {
    SCOPED_TRACE(fps ? "--fps" : "without --fps");
    HostWindow host(W, H);
    ASSERT_TRUE(host.Ok());
    env.insert("XSCREENSAVER_WINDOW", QString::fromStdString(host.Id()));
    QStringList args{"--root", "--scene", scene};
    if (fps) args << "--fps";
    Start(args);
    ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(W / 2, H / 2)); }))
        << saver.readAllStandardError().toStdString();
    int white = 0, black = 0, background = 0;
    for (int y = H - 16; y < H - 2; ++y) {
      for (int x = 2; x < 50; x += 2) {
        const Rgb c = host.Pixel(x, y);
        white += c.r > 200 && c.g > 200 && c.b > 200;
        black += c.r < 20 && c.g < 20 && c.b < 20;
        background += IsBackground(c);
      }
    }
    if (fps) {
      EXPECT_GT(white, 10);
      EXPECT_GT(black, 50);
      EXPECT_EQ(background, 0);
      EXPECT_TRUE(IsBackground(host.Pixel(W - 3, H - 3)));  // only the one corner
      EXPECT_TRUE(IsBackground(host.Pixel(3, 3)));
    } else {
      EXPECT_EQ(white + black, 0);
    }
    EXPECT_LT(EndWith(SIGTERM), 1000);
    EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
  }
}

TEST_F(XHost, TheHostsWindowVariableServesRootAndAloneAndTheExportedSceneIsShown) {
  // No -scene: the scene the editor exported into the user's data folder.
  SphereScene(root / "data" / "orvel" / "ScreenSave" / "basa.dll");
  for (const QStringList& args : {QStringList{"-root"}, QStringList{}}) {
    HostWindow host(160, 120);
    ASSERT_TRUE(host.Ok());
    env.insert("XSCREENSAVER_WINDOW", QString::fromStdString(host.Id()));
    Start(args);
    ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(80, 60)); }))
        << args.join(' ').toStdString() << saver.readAllStandardError().toStdString();
    const qint64 ms = EndWith(SIGINT);
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_LT(ms, 1000);
  }
}

TEST_F(XHost, SpeedAndAxesOverrideTheStoredStillSettings) {
  // A sphere right of the centre; with still settings stored the scene stands still, so
  // only the options can bring it round to the left.
  StoreSettings("0", "0", "0", "0");
  ASSERT_TRUE(orvel::WriteSceneFile(root / "right.3dx", RightSphere()));
  const QString scene = QString::fromStdString((root / "right.3dx").string());

  HostWindow still(200, 150);
  ASSERT_TRUE(still.Ok());
  Start({"-window-id", QString::fromStdString(still.Id()), "-scene", scene});
  ASSERT_TRUE(WaitFor([&] { return IsBlue(still.Pixel(145, 75)); }))
      << saver.readAllStandardError().toStdString();
  EXPECT_TRUE(IsBackground(still.Pixel(55, 75)));
  EndWith(SIGTERM);

  HostWindow spun(200, 150);
  ASSERT_TRUE(spun.Ok());
  Start({"-window-id", QString::fromStdString(spun.Id()), "-scene", scene, "-speed", "3", "-axes",
         "z"});
  ASSERT_TRUE(WaitFor([&] { return IsBlue(spun.Pixel(55, 75)); }))
      << saver.readAllStandardError().toStdString();
  EXPECT_LT(EndWith(SIGTERM), 1000);
  EXPECT_EQ(saver.exitCode(), 0);
}

// A fresh account has no stored settings: the hack spins about z at the speed its settings
// description proposes, so the sphere comes round to the left unasked.
TEST_F(XHost, WithoutStoredSettingsTheSceneSpinsAboutZ) {
  ASSERT_TRUE(orvel::WriteSceneFile(root / "right.3dx", RightSphere()));
  HostWindow host(200, 150);
  ASSERT_TRUE(host.Ok());
  Start({"-window-id", QString::fromStdString(host.Id()), "-scene",
         QString::fromStdString((root / "right.3dx").string())});
  ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(145, 75)); }))
      << saver.readAllStandardError().toStdString();
  // Half a turn at 1 degree a frame and 60 frames a second takes 3 seconds.
  ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(55, 75)); }))
      << saver.readAllStandardError().toStdString();
  EXPECT_LT(EndWith(SIGTERM), 1000);
  EXPECT_FALSE(fs::exists(root / "config" / "ScreenSave"));  // nothing stored by running
}

// A host window whose visual has no depth buffer: a near blue sphere in front of a far red
// cube that is drawn after it still hides the cube.
TEST_F(XHost, AWindowWithoutADepthBufferStillHidesFarObjects) {
  orvel::SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  auto& sphere = s.SphereTable;
  sphere.Radius[0] = 1.5f;
  sphere.Z[0] = 3;
  sphere.Blue[0] = 1;
  sphere.ScaleX[0] = sphere.ScaleY[0] = sphere.ScaleZ[0] = 1;
  auto& cube = s.CubeTable;
  cube.Size[0] = 4;
  cube.Z[0] = -3;
  cube.Red[0] = 1;
  cube.ScaleX[0] = cube.ScaleY[0] = cube.ScaleZ[0] = 1;
  ASSERT_TRUE(orvel::WriteSceneFile(root / "depth.3dx", s));
  StoreSettings("0", "0", "0", "0");
  HostWindow host(200, 150, false);
  ASSERT_TRUE(host.Ok()) << "no window without a depth buffer";
  Start({"-window-id", QString::fromStdString(host.Id()), "-scene",
         QString::fromStdString((root / "depth.3dx").string())});
  auto red = [](Rgb c) { return c.r > 120 && c.g < c.r / 2 && c.b < c.r / 2; };
  // The cube shows round the sphere, the sphere in the middle.
  ASSERT_TRUE(WaitFor([&] {
    return red(host.Pixel(100 - 45, 75)) || red(host.Pixel(100, 75 - 45));
  })) << saver.readAllStandardError().toStdString();
  EXPECT_TRUE(IsBlue(host.Pixel(100, 75)));
  EXPECT_LT(EndWith(SIGTERM), 1000);
  EXPECT_EQ(saver.exitCode(), 0);
}

TEST_F(XHost, AFrameThatTakesLongIsCutShortBySigterm) {
  // Over a second a frame.
  ASSERT_TRUE(orvel::WriteSceneFile(root / "tori.3dx", orvel::testing::CostlyTori()));
  HostWindow host(160, 120);
  ASSERT_TRUE(host.Ok());
  Start({"-window-id", QString::fromStdString(host.Id()), "-scene",
         QString::fromStdString((root / "tori.3dx").string())});
  // The first frame shown; the next is being drawn.
  ASSERT_TRUE(WaitFor([&] { return IsBlue(host.Pixel(80, 60)); }))
      << saver.readAllStandardError().toStdString();
  const qint64 ms = EndWith(SIGTERM);
  EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(saver.exitCode(), 0);
  EXPECT_LT(ms, 1000);
}

TEST_F(XHost, WrongCommandLinesAreToldAndOthersEndAtOnce) {
  HostWindow host(64, 48);
  ASSERT_TRUE(host.Ok());
  const QString id = QString::fromStdString(host.Id());
  struct Case {
    QStringList args;
    const char* windowVariable;
    int code;
    const char* message;
  } cases[] = {
      {{"-window-id", "nope"}, nullptr, 2, "bad window id"},
      {{"-window-id"}, nullptr, 2, "needs a window id"},
      {{"-root", "-bogus"}, nullptr, 2, "unknown option"},
      {{"-root", "-axes", "xw"}, nullptr, 2, "bad axes"},
      {{"-root"}, "junk", 2, "XSCREENSAVER_WINDOW"},
      {{"-window-id", id, "-scene", "/nonexistent/scene.3dx"}, nullptr, 1, "cannot read scene"},
      // The window named as it was given.
      {{"-window-id", "0x7ffffff0"}, nullptr, 1, "there is no X window 0x7ffffff0\n"},
      {{"-window-id", "2147483632"}, nullptr, 1, "there is no X window 2147483632\n"},
      {{"-root"}, "0x7FFFFFF0", 1, "there is no X window 0x7FFFFFF0\n"},
      // Not ours: the program ends at once, as it always did.
      {{"/p", "123"}, "0x1234", 0, ""},
      {{"-x"}, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    if (c.windowVariable)
      env.insert("XSCREENSAVER_WINDOW", c.windowVariable);
    else
      env.remove("XSCREENSAVER_WINDOW");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromLatin1(kProgram), c.args);
    ASSERT_TRUE(p.waitForFinished(10000)) << c.args.join(' ').toStdString();
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString() << ": " << err;
    if (*c.message)
      EXPECT_NE(err.find(c.message), std::string::npos) << c.args.join(' ').toStdString() << err;
    else
      EXPECT_EQ(err, "") << c.args.join(' ').toStdString();
  }
}

}  // namespace
