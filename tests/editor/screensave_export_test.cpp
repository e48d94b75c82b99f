// The screensaver export: folder handling, the two files, links and failures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/ScreenSaveCommand.h"
#include "editor/ScreenSaveExport.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/TestFolder.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

// Reads the whole file as raw bytes, so comparisons see every byte. A file that cannot be opened
// reads as empty.
std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists one level only, by name, in a set so that directory order does not matter. Links and sub
// folders count as entries too, and a missing folder throws.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// Builds the same record on each call, so tests can compare what was read back with a fresh call.
// The non-ASCII text makes the round trip cover text conversion as well as numbers.
SceneRecord SampleScene() {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  s.SphereTable.Radius[0] = 1.5f;
  s.SphereTable.Red[0] = 1;
  s.TextTable.Height[0] = 0.5f;
  s.TextTable.Text[0] = "Заставка";
  s.TextTable.TextColor[0] = 65280;
  return s;
}

// Each test gets a private root with an editor folder in it. `folder` is only a path here: SetUp
// does not create it, so a test can leave it absent or first put a folder, a link or a plain file
// there.
class ScreenSaveExport : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fakes::FreshTestFolder("saver_export_");
    editor = root / "editor";
    fs::create_directories(editor);
    folder = editor / "ScreenSave";
  }
  void TearDown() override { fs::remove_all(root); }

  // Puts the program that the export copies to ScreenSave.scr into the editor folder, with mode
  // 0755. Tests that need the copy step to fail leave this call out.
  void ShipSaver(const std::string& content = "#!/bin/sh\necho saver\n") {
    std::ofstream(editor / "Nimbrel.dll", std::ios::binary) << content;
    fs::permissions(editor / "Nimbrel.dll", fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
  }
  // Replaces any earlier content. The parent folder must already exist, since a failed open is not
  // reported.
  void Put(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

  fs::path root, editor, folder;
};

TEST_F(ScreenSaveExport, CreatesTheFolderWithTheTwoFiles) {
  ShipSaver();
  ASSERT_TRUE(ExportScreenSaver(editor, SampleScene()));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"ScreenSave.scr", "basa.dll"}));
  EXPECT_EQ(Bytes(folder / "ScreenSave.scr"), Bytes(editor / "Nimbrel.dll"));
  // The copy must stay runnable, and its whole mode must match the source, not just the owner's
  // execute bit.
  const fs::perms p = fs::status(folder / "ScreenSave.scr").permissions();
  EXPECT_NE(p & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(p, fs::status(editor / "Nimbrel.dll").permissions());
}

// An installed editor: its folder belongs to the system. The export runs as a user who
// cannot write there (the superuser drops to "nobody" in a child process for it).
TEST_F(ScreenSaveExport, AnEditorFolderTheUserCannotWriteExportsIntoTheDataFolder) {
  ShipSaver();
  const fs::path data = root / "data";
  fs::create_directories(data);
  // The child may run as another user and has to create folders in here, so it is open to all.
  fs::permissions(data, fs::perms::all);
  // Another user must also be able to pass through the root to reach both the editor and the data
  // folder.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec;
  // Permission bits do not stop the superuser, so a read-only folder proves nothing for it. In
  // that case the folder keeps its mode and the child changes user instead.
  const bool superuser = ::geteuid() == 0;
  if (!superuser) fs::permissions(editor, readOnly);
  // The changed user and environment stay in the child, so later tests in this process are
  // unaffected.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The group goes first: once the user has been dropped, the process may no longer change its
    // group. Exit code 10 tells a failed drop apart from a failed export, which gives 1.
    if (superuser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const Status st = ExportScreenSaver(editor, SampleScene());
    if (!st) std::fprintf(stderr, "export: %s\n", st.error().c_str());
    ::_exit(st ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Write access comes back before the exit code is checked, because a failed ASSERT returns at
  // once and TearDown must still be able to delete the folder.
  fs::permissions(editor, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(folder));
  const fs::path exported = data / "orvel" / "ScreenSave";
  EXPECT_EQ(Names(exported), (std::set<std::string>{"ScreenSave.scr", "basa.dll"}));
  EXPECT_EQ(Bytes(exported / "ScreenSave.scr"), Bytes(editor / "Nimbrel.dll"));
  auto back = ReadSceneFile(exported / "basa.dll");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), SampleScene());
}

TEST_F(ScreenSaveExport, SceneBytesEqualASaveIntoANewFile) {
  ShipSaver();
  const SceneRecord s = SampleScene();
  ASSERT_TRUE(ExportScreenSaver(editor, s));
  ASSERT_TRUE(WriteSceneFile(root / "saved.3dx", s));
  EXPECT_EQ(Bytes(folder / "basa.dll"), Bytes(root / "saved.3dx"));
  EXPECT_EQ(Bytes(folder / "basa.dll").size(), 28053u);
  auto back = ReadSceneFile(folder / "basa.dll");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), s);
}

TEST_F(ScreenSaveExport, EmptySceneIsANormalSceneFile) {
  ShipSaver();
  ASSERT_TRUE(ExportScreenSaver(editor, SceneRecord{}));
  ASSERT_TRUE(WriteSceneFile(root / "empty.3dx", SceneRecord{}));
  EXPECT_EQ(Bytes(folder / "basa.dll"), Bytes(root / "empty.3dx"));
}

TEST_F(ScreenSaveExport, TwiceLeavesExactlyTheTwoFilesAndStrayFilesGo) {
  ShipSaver();
  ASSERT_TRUE(ExportScreenSaver(editor, SampleScene()));
  Put(folder / "stray.txt");
  // Differs from the scene file only in case, so on a case-sensitive file system it is a stray
  // file and must go.
  Put(folder / "Basa.dll");
  // A longer old scene file must not leave its tail behind.
  Put(folder / "basa.dll", std::string(40000, 'q'));
  ASSERT_TRUE(ExportScreenSaver(editor, SceneRecord{}));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"ScreenSave.scr", "basa.dll"}));
  // The planted file had 40000 bytes. A size of 28053 shows that the 11947 bytes beyond the new
  // scene are gone.
  EXPECT_EQ(Bytes(folder / "basa.dll").size(), 28053u);
}

TEST_F(ScreenSaveExport, SubFoldersSurvive) {
  ShipSaver();
  fs::create_directories(folder / "keep");
  Put(folder / "keep" / "inner.txt");
  Put(folder / "old.scr");
  ASSERT_TRUE(ExportScreenSaver(editor, SampleScene()));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"ScreenSave.scr", "basa.dll", "keep"}));
  EXPECT_TRUE(fs::exists(folder / "keep" / "inner.txt"));
}

// Covers a link to a file, to a folder and to nothing. Unlike a real sub folder, a linked folder
// is removed, but only the link itself.
TEST_F(ScreenSaveExport, LinksInsideGoAsLinksAndTheirTargetsStay) {
  ShipSaver();
  fs::create_directories(root / "outside");
  Put(root / "outside" / "precious.txt");
  fs::create_directories(folder);
  fs::create_symlink(root / "outside" / "precious.txt", folder / "link.txt");
  fs::create_directory_symlink(root / "outside", folder / "dirlink");
  fs::create_symlink(root / "outside" / "missing", folder / "dangling");
  ASSERT_TRUE(ExportScreenSaver(editor, SampleScene()));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"ScreenSave.scr", "basa.dll"}));
  EXPECT_TRUE(fs::exists(root / "outside" / "precious.txt"));
}

// Following this link would clean out a folder elsewhere, so the export must fail before it
// deletes anything.
TEST_F(ScreenSaveExport, AFolderLinkIsRefusedAndItsFilesSurvive) {
  ShipSaver();
  fs::create_directories(root / "elsewhere");
  Put(root / "elsewhere" / "precious.txt");
  fs::create_directory_symlink(root / "elsewhere", folder);
  const Status st = ExportScreenSaver(editor, SampleScene());
  EXPECT_FALSE(st);
  EXPECT_FALSE(st.error().empty());
  EXPECT_EQ(Names(root / "elsewhere"), std::set<std::string>{"precious.txt"});
}

TEST_F(ScreenSaveExport, AFileNamedLikeTheFolderIsRefused) {
  ShipSaver();
  Put(folder, "not a folder");
  EXPECT_FALSE(ExportScreenSaver(editor, SampleScene()));
  EXPECT_TRUE(fs::is_regular_file(folder));
}

// The folder is made before the program is copied and the scene comes last, so a missing program
// leaves an empty folder.
TEST_F(ScreenSaveExport, WithoutTheProgramTheFolderExistsEmptyWithoutScene) {
  Put(editor / "dummy");
  const Status st = ExportScreenSaver(editor, SampleScene());
  EXPECT_FALSE(st);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder / "basa.dll"));
  EXPECT_TRUE(Names(folder).empty());
}

TEST_F(ScreenSaveExport, TooLongTextsLeaveTheProgramCopyWithoutScene) {
  ShipSaver();
  SceneRecord s;
  for (int i = 0; i < 11; ++i) {
    s.TextTable.Height[i] = 1;
    s.TextTable.Text[i] = std::string(10, 'a');  // 110 bytes in all
  }
  // The scene is refused only after the program was copied, so ScreenSave.scr remains alone.
  EXPECT_FALSE(ExportScreenSaver(editor, s));
  EXPECT_EQ(Names(folder), std::set<std::string>{"ScreenSave.scr"});
}

TEST_F(ScreenSaveExport, ASceneNameTakenByAFolderFails) {
  ShipSaver();
  // Sub folders survive the cleaning, so this one still blocks the name when the scene is to be
  // written.
  fs::create_directories(folder / "basa.dll");
  EXPECT_FALSE(ExportScreenSaver(editor, SampleScene()));
  EXPECT_TRUE(fs::exists(folder / "ScreenSave.scr"));
}

struct BoxCall {
  QString prompt, title;
  QWidget* parent = nullptr;
};

// Adds the command's surroundings to the export folders: a platform whose boxes are recorded in
// `calls`, and the shared scene, reset before and after each test because the command reads it
// instead of taking a scene argument.
class ScreenSaveCommand : public ScreenSaveExport {
 protected:
  void SetUp() override {
    ScreenSaveExport::SetUp();
    platform.onBox = [this](const MessageRequest& r) {
      EXPECT_EQ(r.icon, BoxIcon::Critical);
      calls.push_back({r.text, r.title, r.owner});
    };
    ResetSharedState();
  }
  void TearDown() override {
    ResetSharedState();
    ScreenSaveExport::TearDown();
  }
  orvel::testing::ScriptedPlatform platform;
  std::vector<BoxCall> calls;
};

TEST_F(ScreenSaveCommand, SuccessShowsNothingAndWritesTheSharedScene) {
  ShipSaver();
  Scene = SampleScene();
  RunScreenSaveExport(platform, nullptr, editor);
  EXPECT_TRUE(calls.empty());
  auto back = ReadSceneFile(folder / "basa.dll");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), Scene);
}

TEST_F(ScreenSaveCommand, FailureShowsTheFixedBox) {
  // No program was shipped, so the export fails at the copy. The user sees fixed wording, not the
  // error text of the export.
  RunScreenSaveExport(platform, nullptr, editor);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].prompt, QStringLiteral("Программа не может создать заставку"));
  EXPECT_EQ(calls[0].title, QStringLiteral("Обратитесь к разработчику"));
}

TEST_F(ScreenSaveCommand, TheEditorFolderIsTheProgramsFolder) {
  const fs::path appDir(QCoreApplication::applicationDirPath().toStdString());
  // This test works in the real program folder and deletes the export at its end, so it must not
  // start when one is already there.
  if (fs::exists(appDir / "ScreenSave"))
    GTEST_SKIP() << "the test program's folder already holds an export";
  // Whether the program lies beside the test binary decides the outcome: both files and no box, or
  // one box. The folder itself is created either way.
  const bool shipped = fs::exists(appDir / "Nimbrel.dll");
  RunScreenSaveExport(platform, nullptr);
  EXPECT_TRUE(fs::is_directory(appDir / "ScreenSave"));
  if (shipped) {
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Names(appDir / "ScreenSave"), (std::set<std::string>{"ScreenSave.scr", "basa.dll"}));
  } else {
    EXPECT_EQ(calls.size(), 1u);
  }
  // Without this the next run would find the folder and skip the test.
  fs::remove_all(appDir / "ScreenSave");
}

}  // namespace
