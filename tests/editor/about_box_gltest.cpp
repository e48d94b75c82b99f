// The About box and the BMP snapshot with real GL views: green credit text on white,
// made with the main view's font handle; the snapshot file holds the view without grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "editor/Commands.h"
#include "editor/frmAbout.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

struct Views : ::testing::Test {
  void SetUp() override {
    ResetSharedState();
    form = std::make_unique<frmMain>(platform);
    renderer = std::make_unique<CXXX>(*form->Lumen1, form->Panel());
    form->Renderer = renderer.get();
    cmd = &InstallCommands(*form, *renderer);
    form->resize(800, 600);
    form->Lumen1->InitGraphics();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    renderer.reset();
    form.reset();
    ResetSharedState();
  }
  orvel::testing::ScriptedPlatform platform;  // real GL views, scripted dialogs
  std::unique_ptr<frmMain> form;
  std::unique_ptr<CXXX> renderer;
  Commands* cmd = nullptr;
};

TEST_F(Views, AboutBoxSpinsGreenCreditOnWhite) {
  int white = 0, green = 0;
  QTimer::singleShot(0, form.get(), [&] {
    frmAbout& about = cmd->AboutForm();
    // The credit text has turned once the box's own frames run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isVisible() && about.AboutAngle > 0; }, 5000));
    about.Lumen1->Redraw();
    const Result<RgbImage> frame = about.Lumen1->ReadFrame();
    EXPECT_TRUE(frame) << frame.error();
    const RgbImage img = frame ? frame.value() : RgbImage{};
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.At(x, y);
        white += p[0] > 245 && p[1] > 245 && p[2] > 245;
        green += p[1] > 80 && p[0] < p[1] / 2 && p[2] < p[1] / 2;
      }
    about.cmdOK->click();
  });
  form->mnuHAbout->trigger();
  EXPECT_GT(white, 1000);
  EXPECT_GT(green, 30);
  EXPECT_GT(cmd->AboutForm().AboutAngle, 0.0f);
  EXPECT_NE(cmd->AboutForm().AboutFontBase, 0);
}

TEST_F(Views, SnapshotWritesTheViewAsBmp) {
  const fs::path file = fs::temp_directory_path() / ("orvel_shot_" + std::to_string(::getpid()) + ".bmp");
  platform.saveAnswer = QString::fromStdString(file.string());
  form->mnuFSaveBMP->trigger();
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  fs::remove(file);
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  const int32_t width = bytes[18] | bytes[19] << 8 | bytes[20] << 16 | bytes[21] << 24;
  const int32_t height = bytes[22] | bytes[23] << 8 | bytes[24] << 16 | bytes[25] << 24;
  EXPECT_EQ(width, form->Lumen1->ViewWidth());
  EXPECT_EQ(height, form->Lumen1->ViewHeight());
  // No grid in the picture: every pixel is the clear colour (0.3 grey) of the empty scene.
  int other = 0;
  const int stride = (width * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[58 + y * stride + 3 * x];
      other += std::abs(p[0] - 77) > 3 || std::abs(p[1] - 77) > 3 || std::abs(p[2] - 77) > 3;
    }
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(renderer->m_Grids);
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
}

}  // namespace

int main(int argc, char** argv) {
  LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
