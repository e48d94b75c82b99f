// Unsaved work survives the end of the editor: on a real display the scene is edited, Esc
// (or a SIGTERM) ends the editor, and the next start offers the scene back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "editor/Toolbar.h"
#include "editor/mConstants.h"
#include "scene/RecoveryFile.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/editor/XWindows.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A user data folder of the test's own, as the desktop platform finds it.
class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    home = fakes::FreshTestFolder("orvel_recovery_");
    fs::create_directories(home / "data");
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    platform.dataFolder = QtPlatform().DataFolder();
  }
  void TearDown() override {
    mConstants::Shutdown();
    ResetSharedState();
    fs::remove_all(home);
  }

  // The one recovery file in the data folder (a name that does not exist when none).
  fs::path RecoveryPath() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(platform.dataFolder, ec))
      if (IsRecoveryName(e.path().filename().string())) found.push_back(e.path());
    EXPECT_LE(found.size(), 1u);
    return found.empty() ? platform.dataFolder / "no-recovery-file" : found.front();
  }

  // Starts the editor as main() does and waits for its first frames.
  frmMain& Start() {
    mConstants::Main({}, platform);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return mConstants::MainForm && mConstants::MainForm->isVisible(); }, 10000));
    frmMain& form = *mConstants::MainForm;
    int frames = 0;
    auto c = QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
    EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames >= 2; }, 10000)) << "no frames";
    QObject::disconnect(c);
    return form;
  }

  // A new sphere, stored from the panel by the next frames.
  void AddSphere(frmMain& form) {
    QAction* sphere = FindButton(*form.Toolbar1, QStringLiteral("sphere"));
    ASSERT_NE(sphere, nullptr);
    sphere->trigger();
    int frames = 0;
    auto c = QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
    ASSERT_TRUE(QTest::qWaitFor([&frames] { return frames >= 2; }, 10000));
    QObject::disconnect(c);
    ASSERT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  }

  testing::ScriptedPlatform platform;  // the real GL view; boxes answered from a script
  fs::path home;
};

TEST_F(Recovery, EscKeepsTheEditAndTheNextStartRestoresIt) {
  ASSERT_EQ(platform.dataFolder, home / "data" / "editor_recovery_gltest");
  {
    frmMain& form = Start();
    EXPECT_TRUE(platform.boxes.empty());  // nothing to offer on a first start
    AddSphere(form);
    // Without a window manager activation may not be reported; the key goes to the view.
    QApplication::setActiveWindow(&form);
    form.Lumen1Widget->setFocus();
    QTest::keyClick(form.Lumen1Widget, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
    EXPECT_TRUE(platform.boxes.empty());  // nothing is asked at the end
  }
  auto kept = ReadSceneFile(RecoveryPath());
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().SphereTable.Radius[0], 1.0f);
  mConstants::Shutdown();
  ResetSharedState();

  platform.answers = {BoxAnswer::Yes};
  frmMain& form = Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].buttons, BoxButtons::YesNo);
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Question);
  // The question says which scene and when it was kept.
  EXPECT_TRUE(platform.boxes[0].text.startsWith(
      QStringLiteral("Найдена несохранённая сцена без имени, сохранённая ")))
      << platform.boxes[0].text.toStdString();
  EXPECT_TRUE(platform.boxes[0].text.contains(
      QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy"))));
  EXPECT_FALSE(platform.boxes[0].noByDefault);
  EXPECT_TRUE(Scene == kept.value());
  EXPECT_EQ(SceneFileOpen, kFalse);
  EXPECT_EQ(CurrentKind, 0);
  // The file stays until the restored scene is safe.
  EXPECT_TRUE(fs::exists(RecoveryPath()));
  // The restored scene has no file: Save asks for a name, and then nothing is left to keep.
  platform.saveAnswer = QString::fromStdString((home / "restored").string());
  form.mnufileSave->trigger();
  ASSERT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(ReadSceneFile(home / "restored.3dx").value(), kept.value());
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  form.close();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, NoDiscardsTheKeptSceneAndAnUnchangedSceneLeavesNothing) {
  {
    frmMain& form = Start();
    AddSphere(form);
    form.close();
  }
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  mConstants::Shutdown();
  ResetSharedState();
  platform.answers = {BoxAnswer::No};
  frmMain& form = Start();
  EXPECT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  form.close();  // the scene as started: nothing to keep
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, TheTimerKeepsChangesAndSaveOrNewTakesThemBack) {
  frmMain& form = Start();
  ASSERT_NE(form.RecoveryTimer, nullptr);
  EXPECT_TRUE(form.RecoveryTimer->isActive());
  EXPECT_EQ(form.RecoveryTimer->interval(), 60000);
  AddSphere(form);
  (void)form.RefreshRecovery();  // what the timer runs
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  EXPECT_EQ(ReadSceneFile(RecoveryPath()).value().SphereTable.Radius[0], 1.0f);
  form.mnuFileNew->trigger();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  AddSphere(form);
  (void)form.RefreshRecovery();
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  platform.saveAnswer = QString::fromStdString((home / "saved.3dx").string());
  form.mnufileSave->trigger();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  (void)form.RefreshRecovery();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, SigtermEndsTheEditorKeepingTheScene) {
  frmMain& form = Start();
  AddSphere(form);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  EXPECT_FALSE(form.isVisible());
  auto kept = ReadSceneFile(RecoveryPath());
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().SphereTable.Radius[0], 1.0f);
}

// Before the window shows there is nothing to keep: the signal ends the program at once.
TEST_F(Recovery, SigtermDuringTheStartEndsTheProgram) {
  mConstants::Main({}, platform);
  ASSERT_FALSE(mConstants::MainForm && mConstants::MainForm->isVisible());
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

// --- A keep that fails at the end -------------------------------------------------------

// A data folder that cannot be made: its parent is a file.
void BreakDataFolder(testing::ScriptedPlatform& platform, const fs::path& home) {
  std::ofstream(home / "not-a-folder") << "x";
  platform.dataFolder = home / "not-a-folder" / "orvel";
}

TEST_F(Recovery, AKeepThatFailsAtTheEndAsksBeforeGoing) {
  const struct {
    const char* way;
    std::function<void(frmMain&)> end;
  } ways[] = {
      {"Esc",
       [](frmMain& form) {
         QApplication::setActiveWindow(&form);
         form.Lumen1Widget->setFocus();
         QTest::keyClick(form.Lumen1Widget, Qt::Key_Escape);
       }},
      {"Выход", [](frmMain& form) { form.mnuFileExit->trigger(); }},
      {"close box", [](frmMain& form) { form.close(); }},
  };
  BreakDataFolder(platform, home);
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    platform.boxes.clear();
    platform.quits = 0;
    frmMain& form = Start();
    AddSphere(form);
    platform.answers = {BoxAnswer::No};
    w.end(form);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !platform.boxes.empty(); }, 5000));
    ASSERT_EQ(platform.boxes.size(), 1u);
    const QString text = platform.boxes[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось сохранить несохранённую сцену")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Выйти без сохранения?"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(platform.dataFolder.string())));
    EXPECT_EQ(platform.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(platform.boxes[0].noByDefault);  // Enter keeps the work
    EXPECT_EQ(platform.quits, 0);                // "Нет": the editor stays open with the work
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
    platform.answers = {BoxAnswer::Yes};
    form.close();
    EXPECT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.quits, 1);
    mConstants::Shutdown();
    ResetSharedState();
  }
}

// At SIGTERM nobody can be asked: the scene goes to $XDG_RUNTIME_DIR, else beside its own
// file, and the runtime one is offered at the next start.
TEST_F(Recovery, ASigtermWhoseKeepFailsUsesTheSecondPlaces) {
  const fs::path good = platform.dataFolder;
  BreakDataFolder(platform, home);
  fs::create_directories(home / "run");
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  {
    frmMain& form = Start();
    AddSphere(form);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
    EXPECT_TRUE(platform.boxes.empty());
  }
  const fs::path runtime =
      home / "run" / "orvel" / ("recovery-" + std::to_string(::getpid()) + ".3dx");
  auto kept = ReadRecoveryFile(runtime);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().scene.SphereTable.Radius[0], 1.0f);
  mConstants::Shutdown();
  ResetSharedState();

  // Without a runtime folder: beside the scene's own file, hidden.
  ::setenv("XDG_RUNTIME_DIR", (home / "not-a-folder").c_str(), 1);
  platform.quits = 0;
  {
    frmMain& form = Start();
    ASSERT_TRUE(WriteSceneFile(home / "s.3dx", Scene));
    ASSERT_TRUE(form.OpenSceneFile(QString::fromStdString((home / "s.3dx").string())));
    AddSphere(form);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  }
  auto beside = ReadRecoveryFile(home / ".s.3dx.recovery.3dx");
  ASSERT_TRUE(beside) << beside.error();
  EXPECT_EQ(beside.value().scene.SphereTable.Radius[0], 1.0f);
  EXPECT_EQ(beside.value().scenePath, home / "s.3dx");
  mConstants::Shutdown();
  ResetSharedState();

  // The next start, with a data folder again, offers the one kept in the runtime folder.
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  platform.dataFolder = good;
  platform.boxes.clear();
  platform.answers = {BoxAnswer::Yes};
  Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  ::unsetenv("XDG_RUNTIME_DIR");
}

// A logout while the end's question shows: nobody answers, the editor ends and the scene
// goes to the second place.
TEST_F(Recovery, ASigtermWhileTheEndsQuestionShowsEndsKeepingTheScene) {
  BreakDataFolder(platform, home);
  fs::create_directories(home / "run");
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  frmMain& form = Start();
  AddSphere(form);
  platform.onBox = [&form](const MessageRequest&) { form.EndBySignal(); };
  platform.answers = {BoxAnswer::No};
  form.close();
  EXPECT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.quits, 1);
  auto kept = ReadRecoveryFile(home / "run" / "orvel" /
                               ("recovery-" + std::to_string(::getpid()) + ".3dx"));
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().scene.SphereTable.Radius[0], 1.0f);
  platform.onBox = nullptr;
  ::unsetenv("XDG_RUNTIME_DIR");
}

// A scene restored from a file's unsaved changes saves to that file.
TEST_F(Recovery, ARestoredSceneOfAFileSavesToThatFile) {
  {
    frmMain& form = Start();
    ASSERT_TRUE(WriteSceneFile(home / "mine.3dx", Scene));
    ASSERT_TRUE(form.OpenSceneFile(QString::fromStdString((home / "mine.3dx").string())));
    AddSphere(form);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  }
  mConstants::Shutdown();
  ResetSharedState();
  // Another program changes the file before the next start: Save still asks first.
  std::ofstream(home / "mine.3dx", std::ios::app) << "theirs";
  const std::vector<uint8_t> theirs = fakes::Bytes(home / "mine.3dx");
  platform.answers = {BoxAnswer::Yes};
  frmMain& form = Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_TRUE(fs::exists(RecoveryPath()));
  platform.answers = {BoxAnswer::No};
  form.mnufileSave->trigger();
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_TRUE(platform.boxes[1].text.endsWith(
      QStringLiteral("» изменён другой программой. Заменить его?")));
  EXPECT_EQ(fakes::Bytes(home / "mine.3dx"), theirs);
  EXPECT_TRUE(fs::exists(RecoveryPath()));
  platform.answers = {BoxAnswer::Yes};
  form.mnufileSave->trigger();
  EXPECT_TRUE(platform.saves.empty());  // no name asked
  EXPECT_EQ(ReadSceneFile(home / "mine.3dx").value().SphereTable.Radius[0], 1.0f);
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

// --- Real editor processes -----------------------------------------------------------------

// How a running editor is ended from outside.
enum class End { Sigterm, CloseBox, Esc };

const char* Name(End e) {
  switch (e) {
    case End::Sigterm: return "SIGTERM";
    case End::CloseBox: return "close box";
    case End::Esc: return "Esc";
  }
  return "?";
}

// An editor program with unsaved work (`spheres` new spheres), its output read by the test.
struct Child {
  pid_t pid = -1;
  int out = -1;
  int in = -1;  // the child's standard input

  // Sends one command line to the child.
  bool Tell(const std::string& line) {
    const std::string text = line + "\n";
    return ::write(in, text.data(), text.size()) == ssize_t(text.size());
  }

  // Waits for a line holding `word` on the child's standard output.
  bool WaitFor(const char* word, int ms = 30000) {
    std::string seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, static_cast<size_t>(n));
      if (seen.find(word) != std::string::npos) return true;
    }
    return false;
  }
  // The wait status once the child has ended; -1 when it did not end in time.
  int Wait(int ms = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
    if (in >= 0) ::close(in);
  }
};

std::unique_ptr<Child> StartChild(int spheres) {
  int pipe[2], input[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return nullptr;
  if (::pipe2(input, O_CLOEXEC) != 0) return nullptr;
  auto child = std::make_unique<Child>();
  child->pid = ::fork();
  if (child->pid == 0) {
    ::dup2(pipe[1], 1);
    ::dup2(input[0], 0);
    const std::string n = std::to_string(spheres);
    ::execl(ORVEL_EDITOR_CHILD, ORVEL_EDITOR_CHILD, n.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe[1]);
  ::close(input[0]);
  child->out = pipe[0];
  child->in = input[1];
  return child;
}

void EndChild(Child& c, End how) {
  if (how == End::Sigterm) {
    ASSERT_EQ(::kill(c.pid, SIGTERM), 0);
    return;
  }
  const unsigned long w = testing::ShownWindowOf(c.pid, "3D ORVEL");
  ASSERT_NE(w, 0u) << "no window of the editor";
  if (how == End::CloseBox) {
    ASSERT_TRUE(testing::SendCloseBox(w));
  } else {
    ASSERT_EQ(QProcess::execute("xdotool",
                                {"windowfocus", "--sync", QString::number(w), "key", "Escape"}),
              0);
  }
}

// Spheres in the scene (slots with a radius).
int Spheres(const SceneRecord& s) {
  int n = 0;
  for (float r : s.SphereTable.Radius) n += r > 0;
  return n;
}

// Whether another process holds the lock of the recovery file `record`.
bool LockedByOther(const fs::path& record) {
  const int fd = ::open(LockPathOf(record).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

class RecoveryProcesses : public Recovery {
 protected:
  void SetUp() override {
    Recovery::SetUp();
    platform.dataFolder = home / "data" / "orvel";  // the children's folder
  }
  std::vector<fs::path> Records() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(platform.dataFolder, ec))
      if (IsRecoveryName(e.path().filename().string())) out.push_back(e.path());
    return out;
  }
  // A start that takes the offered scene, checks it and saves it under a file.
  void RestoreAndSave(int expectSpheres, const std::string& name) {
    platform.answers = {BoxAnswer::Yes};
    platform.boxes.clear();
    frmMain& form = Start();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(Spheres(Scene), expectSpheres);
    platform.saveAnswer = QString::fromStdString((home / name).string());
    form.mnufileSave->trigger();
    form.close();
    mConstants::Shutdown();
    ResetSharedState();
  }
};

// Two editors at once, each with its own unsaved scene, ended one after the other in
// either order and by each way: both scenes come back at the next starts, newest first.
TEST_F(RecoveryProcesses, TwoEditorsEndedInEitherOrderBothComeBack) {
  const struct {
    End first, second;
  } cases[] = {
      {End::Sigterm, End::CloseBox}, {End::CloseBox, End::Sigterm}, {End::Esc, End::Sigterm},
      {End::Sigterm, End::Esc},      {End::CloseBox, End::Esc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Name(c.first)) + " then " + Name(c.second));
    auto a = StartChild(1);
    ASSERT_TRUE(a && a->WaitFor("ready")) << "editor A did not start";
    auto b = StartChild(2);  // B starts while A runs: A's live work is not its to ask about
    ASSERT_TRUE(b && b->WaitFor("ready")) << "editor B did not start";
    EndChild(*a, c.first);
    EXPECT_EQ(a->Wait(), 0);
    EndChild(*b, c.second);
    EXPECT_EQ(b->Wait(), 0);
    ASSERT_EQ(Records().size(), 2u);
    RestoreAndSave(2, "b.3dx");  // B ended last: its scene is the newest
    RestoreAndSave(1, "a.3dx");
    EXPECT_TRUE(Records().empty());
    platform.boxes.clear();
    frmMain& form = Start();  // nothing is left to offer
    EXPECT_TRUE(platform.boxes.empty());
    form.close();
    mConstants::Shutdown();
    ResetSharedState();
  }
}

// A crash writes the unsaved scene, prepared ahead of time, and the program still ends
// with the signal.
TEST_F(RecoveryProcesses, EachCrashSignalLeavesTheScene) {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    auto child = StartChild(1);
    ASSERT_TRUE(child && child->WaitFor("ready"));
    ASSERT_EQ(::kill(child->pid, sig), 0);
    const int status = child->Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    const std::vector<fs::path> records = Records();
    ASSERT_EQ(records.size(), 1u);
    auto kept = ReadRecoveryFile(records[0]);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(Spheres(kept.value().scene), 1);
    fs::remove(records[0]);
  }
}

// A runaway recursion overflows the user-interface thread's stack: the crash handler, on a
// stack of its own, still writes the scene, to the data folder or, when that is full, to
// the runtime folder; the next start offers it.
TEST_F(RecoveryProcesses, AStackOverflowLeavesTheSceneOfferedAtTheNextStart) {
  fakes::SmallDisk disk(platform.dataFolder, 1024);
  ORVEL_NEED_SMALL_DISK(disk);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  const char* session = std::getenv("XDG_RUNTIME_DIR");
  const std::string sessionRuntime = session ? session : "";
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full data folder" : "data folder with room");
    auto child = StartChild(1);
    ASSERT_TRUE(child && child->WaitFor("ready"));
    const pid_t pid = child->pid;
    if (full) disk.Fill(0);
    ASSERT_TRUE(child->Tell("overflow"));
    const int status = child->Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const fs::path runtime = home / "run" / "orvel" / ("recovery-" + std::to_string(pid) + ".3dx");
    EXPECT_EQ(Records().size(), full ? 0u : 1u);
    EXPECT_EQ(fs::exists(runtime), full);
    auto kept = ReadRecoveryFile(full ? runtime : Records().at(0));
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(Spheres(kept.value().scene), 1);
    disk.Empty();
    RestoreAndSave(1, full ? "from-runtime.3dx" : "from-data.3dx");
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(fs::exists(runtime));
  }
  if (sessionRuntime.empty())
    ::unsetenv("XDG_RUNTIME_DIR");
  else
    ::setenv("XDG_RUNTIME_DIR", sessionRuntime.c_str(), 1);
}

// The question about an ended editor's scene shows in a real editor, which is then ended
// without an answer (a logout, a kill): the scene is still there for the next start.
TEST_F(RecoveryProcesses, AnEndWhileTheQuestionShowsLosesNothing) {
  for (int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    auto a = StartChild(2);
    ASSERT_TRUE(a && a->WaitFor("ready"));
    EndChild(*a, End::Sigterm);
    ASSERT_EQ(a->Wait(), 0);
    ASSERT_EQ(Records().size(), 1u);
    const fs::path record = Records()[0];
    const std::vector<uint8_t> before = fakes::Bytes(record);
    auto b = StartChild(0);
    ASSERT_TRUE(b);
    // The question is open once the starting editor holds the ended one's file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LockedByOther(record) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(LockedByOther(record)) << "the question did not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(b->pid, sig), 0);
    (void)b->Wait();
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(fakes::Bytes(record), before);
    RestoreAndSave(2, "kept.3dx");
  }
}

}  // namespace
}  // namespace orvel
