// "Экспорт модели…": its place in "Файл", the save dialog with a filter per format (seen
// and typed into through Qt's real dialog), the file written, and failures told as Save
// tells them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "editor/CommonDialog.h"
#include "editor/FileMessages.h"
#include "editor/ModelFileOptions.h"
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
  EXPECT_EQ(platform.saves.front().name, Path("сцена.glb"));
  // Later exports propose the type and folder written last.
  EXPECT_EQ(platform.saves.back().name, Path("сцена.3mf"));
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
    const QString expected = c.reason ? QString::fromUtf8("Не удалось сохранить «%1»: %2")
                                            .arg(Path(c.answer), QString::fromUtf8(c.reason))
                                      : SaveFailedText(Path(c.answer), Fault::System(ENOENT));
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

// The highest number of a binary STL along axis `k`.
float TopOf(const std::string& stl, int k) {
  float top = -1e30f;
  for (size_t at = 84; at + 50 <= stl.size(); at += 50)
    for (int v = 0; v < 3; ++v) {
      float f;
      std::memcpy(&f, stl.data() + at + 12 + 12 * v + 4 * k, 4);
      top = std::max(top, f);
    }
  return top;
}

// The dialog's row: the scene unit (today's centimetre shown first) and the up axis of STL
// and 3MF, chosen with keys in Qt's real dialog, used, and remembered for the next export.
TEST_F(ModelExport, TheDialogOffersTheUnitAndTheUpAxisAndRemembersThem) {
  QString shownUnit;
  int shownUp = -1;
  platform.onSave = [&](const FileRequest& r) {
    FileRequest here = r;
    here.name = dir.path() + "/";
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      auto* unit = d->findChild<QComboBox*>(QStringLiteral("unitBox"));
      auto* up = d->findChild<QComboBox*>(QStringLiteral("upBox"));
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!unit || !up || !name) return d->reject();
      shownUnit = unit->currentText();
      shownUp = up->currentIndex();
      unit->setFocus();
      Press(Qt::Key_Up);  // мм
      up->setFocus();
      Press(Qt::Key_Down);  // Y
      name->setFocus();
      name->selectAll();  // the folder's name the dialog proposed
      Type(QStringLiteral("m.stl"));
      Press(Qt::Key_Return);
    });
    return QtPlatform().ChooseSaveFile(here);
  };
  form->mnuFExportModel->trigger();
  EXPECT_EQ(shownUnit, QString::fromUtf8("см"));
  EXPECT_EQ(shownUp, 0);
  EXPECT_TRUE(boxes.empty());
  // The sphere of radius 1.2 in millimetres, Y-up: its top is y = 1.2 (not z = 12).
  EXPECT_NEAR(TopOf(ReadAll(fs::path(Path("m.stl").toStdString())), 1), 1.2f, 1e-4);
  // Remembered: the next export (with no dialog to look at) writes the same way; a glTF
  // keeps its own Y-up in metres.
  platform.onSave = nullptr;
  platform.saveAnswer = Path("n.stl");
  form->mnuFExportModel->trigger();
  EXPECT_NEAR(TopOf(ReadAll(fs::path(Path("n.stl").toStdString())), 1), 1.2f, 1e-4);
  ModelFileOptions again(ModelFileOptions::Use::Export);
  EXPECT_EQ(again.unitBox->currentText(), QString::fromUtf8("мм"));
  EXPECT_EQ(again.upBox->currentText(), QStringLiteral("Y"));
  const exchange::ExportOptions glb = again.ExportOptionsFor("x.glb");
  EXPECT_EQ(glb.unit, exchange::LengthUnit::Millimetre);
  EXPECT_FALSE(glb.up);
  QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"))
      .remove(QStringLiteral("ModelExport"));
}

// "Загрузить модель" keeps its own choice of the model's up axis, the format's by default.
TEST_F(ModelExport, TheModelDialogsUpAxisIsRememberedApart) {
  ModelFileOptions load(ModelFileOptions::Use::Load);
  EXPECT_EQ(load.unitBox, nullptr);
  EXPECT_EQ(load.upBox->currentIndex(), 0);
  EXPECT_FALSE(load.Frame().up);
  load.upBox->setCurrentIndex(2);
  load.Remember();
  ModelFileOptions next(ModelFileOptions::Use::Load);
  EXPECT_EQ(next.Frame().up, exchange::UpAxis::Z);
  EXPECT_EQ(ModelFileOptions(ModelFileOptions::Use::Export).upBox->currentIndex(), 0);
  QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"))
      .remove(QStringLiteral("ModelLoad"));
}

}  // namespace
}  // namespace orvel
