// "Экспорт модели…": its place in "Файл", the save dialog with a filter per format (seen
// and typed into through Qt's real dialog), the file written, and failures told as Save
// tells them.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "editor/CommonDialog.h"
#include "editor/FileMessages.h"
#include "render/Model.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/CommandsFixture.h"
#include "tests/editor/DialogKeys.h"
#include "tests/exchange/ExportScenes.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::FilterItems;
using testing::Press;
using testing::Type;
using testing::WhenShown;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ModelExport : testing::CommandsFixture {
  QTemporaryDir dir;
  std::vector<MessageRequest> boxes;

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  void SetUp() override {
    ResetSharedState();
    ModelRows.clear();
    ModelCount = 0;
    ASSERT_TRUE(dir.isValid());
    platform.onBox = [this](const MessageRequest& r) { boxes.push_back(r); };
    OpenForm();
    testing::PutObject(Scene, kSphere, 0);
    testing::PutObject(Scene, kCube, 0, {.x = 2});
  }
  void TearDown() override {
    CloseForm();
    ResetSharedState();
  }
};

TEST_F(ModelExport, ComesRightAfterSaveAsInTheFileMenu) {
  const QList<QAction*> items = form->mnuFile->actions();
  const auto at = items.indexOf(form->mnuFileSaveAs);
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 1, items.size());
  EXPECT_EQ(items[at + 1], form->mnuFExportModel);
  EXPECT_EQ(form->mnuFExportModel->text(), QString::fromUtf8("Экспорт модели…"));
}

// The command's own request goes to Qt's real save dialog, where a bare name is typed.
TEST_F(ModelExport, TheDialogListsEachFormatGltfFirstAndABareNameBecomesGlb) {
  QStringList filters;
  platform.onSave = [&](const FileRequest& r) {
    FileRequest here = r;
    here.name = dir.path() + "/";
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      filters = FilterItems(d);
      Type(QStringLiteral("model"));
      Press(Qt::Key_Return);
    });
    return QtPlatform().ChooseSaveFile(here);
  };
  form->mnuFExportModel->trigger();
  EXPECT_EQ(filters.join(" | ").toStdString(),
            "glTF (*.glb *.gltf) | OBJ с материалами (*.obj) | STL для 3D-печати (*.stl) | "
            "PLY с цветами вершин (*.ply) | 3MF для 3D-печати (*.3mf)");
  EXPECT_TRUE(boxes.empty());
  const std::string glb = ReadAll(fs::path(Path("model.glb").toStdString()));
  EXPECT_EQ(glb.substr(0, 4), "glTF");
  EXPECT_NE(glb.find("Сфера 0"), std::string::npos);
  EXPECT_NE(glb.find("куб 0"), std::string::npos);
  // The scene dialogs keep their own filter.
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
}

TEST_F(ModelExport, ProposesTheScenesNameWithGlbAndWritesTheChosenFormat) {
  const QString scene = Path("сцена.3dx");
  ASSERT_TRUE(WriteSceneFile(fs::path(scene.toStdString()), Scene));
  ASSERT_TRUE(form->OpenSceneFile(scene));
  for (const char* name : {"a.obj", "b.STL", "c.ply", "d.3mf", "e.gltf"}) {
    platform.saveAnswer = Path(name);
    form->mnuFExportModel->trigger();
    EXPECT_TRUE(fs::exists(fs::path(Path(name).toStdString()))) << name;
  }
  EXPECT_TRUE(fs::exists(fs::path(Path("a.mtl").toStdString())));
  ASSERT_FALSE(platform.saves.empty());
  EXPECT_EQ(platform.saves.back().name, Path("сцена.glb"));
  EXPECT_EQ(platform.saves.back().title, QString::fromUtf8("Экспорт модели…"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ModelExport, AFailureIsToldAsSaveTellsItAndTheOldFileStays) {
  { std::ofstream(fs::path(Path("keep.stl").toStdString())) << "old"; }
  // Told in the words a failed Save uses for the same reason.
  const struct {
    const char* answer;
    const char* reason;
  } cases[] = {
      {"no/such/folder/m.glb", nullptr},
      {"m.txt", "неизвестный формат: экспорт знает расширения .glb, .gltf, .obj, .stl, .ply, .3mf"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    platform.saveAnswer = Path(c.answer);
    form->mnuFExportModel->trigger();
    ASSERT_EQ(boxes.size(), 1u) << c.answer;
    EXPECT_EQ(boxes[0].icon, BoxIcon::Critical);
    const QString expected =
        c.reason ? QString::fromUtf8("Не удалось сохранить «%1»: %2")
                       .arg(Path(c.answer), QString::fromUtf8(c.reason))
                 : SaveFailedText(Path(c.answer), std::generic_category().message(ENOENT));
    EXPECT_EQ(boxes[0].text.toStdString(), expected.toStdString());
  }
  // An empty scene has nothing to write: the old file is left as it was.
  ResetSharedState();
  boxes.clear();
  platform.saveAnswer = Path("keep.stl");
  form->mnuFExportModel->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.endsWith(QString::fromUtf8("в сцене нет объектов для экспорта")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(ReadAll(fs::path(Path("keep.stl").toStdString())), "old");
}

TEST_F(ModelExport, ACancelledDialogWritesNothing) {
  platform.saveAnswer.clear();
  form->mnuFExportModel->trigger();
  EXPECT_EQ(platform.saves.size(), 1u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(fs::is_empty(fs::path(dir.path().toStdString())));
}

}  // namespace
}  // namespace orvel
