// The one entry of the editor's tests: a private home, settings and data folder, the GL
// views' application settings, and the application object every test needs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "render/LumenWidget.h"

int main(int argc, char** argv) {
  // The file dialogs, the recovery file and the export keep state in the user's folders:
  // each run has folders of its own, so the real user's are never touched.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  // Listing the tests needs no display.
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  orvel::LumenWidget::PrepareApplication();
  std::unique_ptr<QApplication> app;
  if (!listing) app = std::make_unique<QApplication>(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
