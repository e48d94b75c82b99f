// Every save dialog writes the type the user chose: Qt's real file dialog, a type picked in
// its list by keys and a name typed into it, for the picture, animation, model and BMP
// commands; and the video types when ffmpeg is missing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iterator>

#include "editor/frmExportPicture.h"
#include "editor/frmMain.h"
#include "scene/SharedState.h"
#include "tests/editor/DialogKeys.h"
#include "tests/editor/GreenCube.h"
#include "tests/editor/ShownEditor.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::FilterItems;
using testing::Press;
using testing::Type;
using testing::WhenShown;

// The first `n` bytes of a file.
std::string Head(const fs::path& p, qint64 n) {
  QFile f(QString::fromStdString(p.string()));
  return f.open(QIODevice::ReadOnly) ? f.read(n).toStdString() : std::string();
}

struct SaveTypes : ::testing::Test, testing::ShownEditor {
  fs::path dir;
  QStringList filters;

  void SetUp() override {
    dir = testing::GreenCubeIn("orvel_save_types_");
    MakeEditor();
    ASSERT_TRUE(ShowEditor(640, 480));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
    fs::remove_all(dir);
  }

  // The export dialog (when the command has one) accepted small and short; then Qt's own
  // save dialog, in `dir`, where the type `filter` steps down the type list is chosen by
  // keys, `typed` is typed into the name, then Return (Esc for no name).
  void Drive(QAction* command, int filter, const QString& typed) {
    if (command == form->mnuFExportImage || command == form->mnuFExportAnimation)
      WhenShown<frmExportPicture>([](frmExportPicture* d) {
        d->txtWidth->setValue(48);
        d->txtHeight->setValue(32);
        if (d->txtFrames) d->txtFrames->setValue(2);
        Press(Qt::Key_Return);
      });
    platform.onSave = [this, filter, typed](const FileRequest& r) {
      FileRequest here = r;
      here.name = QString::fromStdString(dir.string()) + "/";
      WhenShown<QFileDialog>([this, filter, typed](QFileDialog* d) {
        filters = FilterItems(d);
        if (typed.isEmpty()) return Press(Qt::Key_Escape);  // the list only
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setFocus();
        for (int i = 0; i < filter; ++i) Press(Qt::Key_Down);
        // Then the name, and Return saves.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Type(typed);
        Press(Qt::Key_Return);
      });
      return QtPlatform().ChooseSaveFile(here);
    };
    command->trigger();
    platform.onSave = nullptr;
  }
};

TEST_F(SaveTypes, TheChosenTypeNamesABareNameAndAKnownExtensionKeepsItsOwn) {
  struct Case {
    const char* command;
    int filter;
    const char* typed;
    const char* written;
    std::string magic;  // the written file's first bytes
  } cases[] = {
      {"picture", 1, "pic3", "pic3.jpg", "\xFF\xD8"},
      {"picture", 0, "pic4", "pic4.png", "\x89PNG"},
      {"picture", 2, "pic5", "pic5.bmp", "BM"},
      {"picture", 1, "pic6.png", "pic6.png", "\x89PNG"},  // the format follows the name
      {"animation", 1, "anim1", "anim1.gif", "GIF8"},
      {"animation", 0, "anim2", "anim2.webp", "RIFF"},
      {"animation", 0, "anim3.gif", "anim3.gif", "GIF8"},
      {"animation", 4, "frames", "frames/frame0002.png", "\x89PNG"},
      {"model", 1, "mdl", "mdl.obj", "# "},
      {"model", 2, "mdl2", "mdl2.stl", ""},
      {"model", 0, "mdl3.ply", "mdl3.ply", "ply"},
      {"bmp", 0, "snap", "snap.bmp", "BM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.typed);
    const std::string command = c.command;
    QAction* action = command == "picture"     ? form->mnuFExportImage
                      : command == "animation" ? form->mnuFExportAnimation
                      : command == "model"     ? form->mnuFExportModel
                                               : form->mnuFSaveBMP;
    platform.boxes.clear();
    Drive(action, c.filter, QString::fromUtf8(c.typed));
    EXPECT_TRUE(platform.boxes.empty())
        << (platform.boxes.empty() ? "" : platform.boxes[0].text.toStdString());
    const fs::path out = dir / c.written;
    std::string listing;
    for (const auto& e : fs::directory_iterator(dir)) listing += e.path().filename().string() + " ";
    ASSERT_TRUE(fs::exists(out)) << listing;
    EXPECT_EQ(Head(out, qint64(c.magic.size())), c.magic);
  }
  // The picture types each once, with their patterns.
  Drive(form->mnuFExportImage, 0, QString());
  EXPECT_EQ(filters.join(" | ").toStdString(), "PNG (*.png) | JPEG (*.jpg *.jpeg) | BMP (*.bmp)");
}

// Without ffmpeg the video types stay in the list, marked, and choosing one tells how to get
// it; nothing is written.
TEST_F(SaveTypes, VideoTypesWithoutFfmpegAreMarkedAndExplained) {
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  ASSERT_EQ(setenv("PATH", dir.c_str(), 1), 0);
  platform.boxes.clear();
  Drive(form->mnuFExportAnimation, 2, QStringLiteral("anim6"));
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(filters.join(" | ").toStdString(),
            "WebP (*.webp) | GIF (*.gif) | MP4 (*.mp4) (нужен ffmpeg) | "
            "WebM (*.webm) (нужен ffmpeg) | Папка кадров PNG");
  ASSERT_EQ(platform.boxes.size(), 1u);
  const std::string text = platform.boxes[0].text.toStdString();
  EXPECT_NE(text.find("anim6.mp4"), std::string::npos) << text;
  EXPECT_NE(text.find("нужна программа ffmpeg"), std::string::npos) << text;
  EXPECT_NE(text.find("Установите"), std::string::npos) << text;
  EXPECT_EQ(text.find("PATH"), std::string::npos) << text;
  EXPECT_TRUE(fs::is_empty(dir));
  // With ffmpeg the same types carry no mark.
  Drive(form->mnuFExportAnimation, 0, QString());
  EXPECT_EQ(filters.join(" | ").toStdString(),
            "WebP (*.webp) | GIF (*.gif) | MP4 (*.mp4) | WebM (*.webm) | Папка кадров PNG");
}

}  // namespace
}  // namespace orvel
