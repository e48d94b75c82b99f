// "Экспорт изображения…" and "Экспорт анимации…" on a real display: their place in "Файл",
// the dialog driven by keys, the picture and the animation read back, failures told like
// Save's, cancels leaving nothing.
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/demux.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "editor/frmExportPicture.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "scene/SharedState.h"
#include "tests/editor/GreenCube.h"
#include "tests/editor/ShownEditor.h"
#include "tests/fakes/TestFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct PictureExport : ::testing::Test, testing::ShownEditor {
  fs::path dir;

  void SetUp() override {
    // A green cube at the origin, selected, outlined in magenta on screen.
    dir = testing::GreenCubeIn("orvel_picture_export_");
    CurrentKind = kCube;
    CurrentSlot = 0;
    MakeEditor();
    renderer->OutlineColour = 0xFF00FF;
    renderer->OutlineSelection = true;
    ASSERT_TRUE(ShowEditor(800, 600));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
    fs::remove_all(dir);
  }

  // Runs `drive` on the export dialog once it is shown and holds the keyboard focus (on a
  // loaded machine the window is activated a little after it shows).
  void WhenDialogShows(std::function<void(frmExportPicture&)> drive) {
    auto* timer = new QTimer(form.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
      if (auto* d = qobject_cast<frmExportPicture*>(QApplication::activeModalWidget())) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !d->isAncestorOf(focus)) {
          d->activateWindow();
          return;
        }
        timer->stop();
        timer->deleteLater();
        drive(*d);
      }
    });
    timer->start();
  }

  // Types into the focused widget.
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

TEST_F(PictureExport, ItemsFollowSaveAsBmpInTheFileMenu) {
  QStringList texts;
  for (QAction* a : form->mnuFile->actions())
    if (!a->isSeparator()) texts << a->text();
  const qsizetype bmp = texts.indexOf(QString::fromUtf8("Сохранить как BMP"));
  ASSERT_GE(bmp, 0);
  EXPECT_EQ(texts.value(bmp + 1), QString::fromUtf8("Экспорт изображения…"));
  EXPECT_EQ(texts.value(bmp + 2), QString::fromUtf8("Экспорт анимации…"));
}

TEST_F(PictureExport, DialogByKeysThenAPngWithoutGridOrOutline) {
  platform.saveAnswer = QString::fromStdString((dir / "shot").string());  // no extension
  bool seen = false;
  WhenDialogShows([&](frmExportPicture& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Экспорт изображения"));
    // The view's size at first, the grid off, no smoothing.
    EXPECT_EQ(d.txtWidth->value(), form->Lumen1->ViewWidth());
    EXPECT_EQ(d.txtHeight->value(), form->Lumen1->ViewHeight());
    EXPECT_FALSE(d.chkGrid->isChecked());
    EXPECT_EQ(d.cboSmoothing->currentText(), QString::fromUtf8("1×"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type("320");
    Key(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type("240");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);  // Прозрачный фон
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);  // Сглаживание 2×
    Key(Qt::Key_Down);  // 4×
    Key(Qt::Key_Return);
  });
  form->mnuFExportImage->trigger();
  ASSERT_TRUE(seen);
  ASSERT_EQ(platform.saves.size(), 1u);
  const fs::path out = dir / "shot.png";
  ASSERT_TRUE(fs::exists(out));
  QImage img(QString::fromStdString(out.string()), "png");
  ASSERT_EQ(img.size(), QSize(320, 240));
  ASSERT_TRUE(img.hasAlphaChannel());
  img = img.convertToFormat(QImage::Format_RGBA8888);
  EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0);
  EXPECT_EQ(img.pixelColor(160, 120).alpha(), 255);
  EXPECT_GT(img.pixelColor(160, 120).green(), 100);
  int partial = 0, magenta = 0, grid = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() > 0 && c.alpha() < 255) ++partial;
      if (c.alpha() > 0 && c.red() > 150 && c.blue() > 150 && c.green() < 100) ++magenta;
      if (c.alpha() > 0 && y > 200) ++grid;  // the grid would cross the lower part
    }
  EXPECT_GT(partial, 20);  // smoothed edges
  EXPECT_EQ(magenta, 0);   // no selection outline
  EXPECT_EQ(grid, 0);      // no grid
  EXPECT_TRUE(platform.boxes.empty());
  // The view still outlines the selection as before.
  EXPECT_TRUE(renderer->OutlineSelection);
}

TEST_F(PictureExport, CancelledOrFailedExportsLeaveNothingAndFailuresAreTold) {
  WhenDialogShows([](frmExportPicture& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  form->mnuFExportImage->trigger();
  EXPECT_TRUE(platform.saves.empty());

  platform.saveAnswer = QString::fromStdString((dir / "missing" / "shot.jpg").string());
  WhenDialogShows([](frmExportPicture& d) { QTest::keyClick(&d, Qt::Key_Return); });
  form->mnuFExportImage->trigger();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_TRUE(platform.boxes[0].text.startsWith(QString::fromUtf8("Не удалось сохранить")))
      << platform.boxes[0].text.toStdString();
  EXPECT_TRUE(platform.boxes[0].text.contains(QStringLiteral("shot.jpg")));
  EXPECT_EQ(Listing(dir), std::vector<std::string>{});

  // A JPEG and a BMP by their names.
  for (const char* name : {"a.jpg", "b.bmp"}) {
    platform.saveAnswer = QString::fromStdString((dir / name).string());
    WhenDialogShows([](frmExportPicture& d) { QTest::keyClick(&d, Qt::Key_Return); });
    form->mnuFExportImage->trigger();
    QImage img(QString::fromStdString((dir / name).string()));
    EXPECT_EQ(img.size(), QSize(form->Lumen1->ViewWidth(), form->Lumen1->ViewHeight())) << name;
  }
}

TEST_F(PictureExport, AnimationIsWrittenFrameByFrameAndACancelLeavesNothing) {
  platform.saveAnswer = QString::fromStdString((dir / "spin").string());  // ".webp" added
  WhenDialogShows([&](frmExportPicture& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Экспорт анимации"));
    // The vertical axis first; the user's choice is proposed the next time.
    EXPECT_TRUE(d.chkY->isChecked());
    EXPECT_FALSE(d.chkX->isChecked() || d.chkZ->isChecked());
    QTest::mouseClick(d.chkZ, Qt::LeftButton);
    QTest::mouseClick(d.chkY, Qt::LeftButton);
    d.txtWidth->setValue(160);
    d.txtHeight->setValue(120);
    d.txtFrames->setFocus();
    // WhenDialogShows waited for the dialog to hold the keyboard, so the focus moves at once.
    ASSERT_EQ(QApplication::focusWidget(), d.txtFrames);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type("3");  // a third of a turn apart: the cube looks different in each
    QTest::keyClick(&d, Qt::Key_Return);
  });
  form->mnuFExportAnimation->trigger();
  const fs::path out = dir / "spin.webp";
  ASSERT_TRUE(fs::exists(out)) << (platform.boxes.empty() ? ""
                                                          : platform.boxes[0].text.toStdString());
  std::ifstream in(out, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions opts;
  ASSERT_TRUE(WebPAnimDecoderOptionsInit(&opts));
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opts);
  ASSERT_NE(dec, nullptr);
  WebPAnimInfo info;
  ASSERT_TRUE(WebPAnimDecoderGetInfo(dec, &info));
  EXPECT_EQ(info.frame_count, 3u);  // equal frames would have been merged
  EXPECT_EQ(info.canvas_width, 160u);
  EXPECT_EQ(info.canvas_height, 120u);
  WebPAnimDecoderDelete(dec);

  // Cancelled in the progress dialog: nothing written, nothing hidden left behind.
  fs::remove(out);
  platform.saveAnswer = QString::fromStdString((dir / "long.gif").string());
  WhenDialogShows([&](frmExportPicture& d) {
    EXPECT_TRUE(d.chkZ->isChecked());
    EXPECT_FALSE(d.chkX->isChecked() || d.chkY->isChecked());
    d.txtFrames->setValue(3600);
    QTest::keyClick(&d, Qt::Key_Return);
  });
  auto* canceller = new QTimer(form.get());
  canceller->setInterval(50);
  bool cancelled = false;
  QObject::connect(canceller, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible() && p->value() >= 2) {
        p->cancel();
        cancelled = true;
        canceller->stop();
      }
  });
  canceller->start();
  form->mnuFExportAnimation->trigger();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvel
