// The screensaver's full-screen window: hides the cursor, reads the scene beside the
// program, holds the view and ends on Esc.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "render/Lumen.h"

namespace orvel {
class LumenWidget;
}

namespace orvel::saver {

class CXXX;

class frmMain : public QWidget {
  Q_OBJECT

 public:
  // `programDir` is where "Basa.dll" is looked for; empty means the program's folder.
  explicit frmMain(std::filesystem::path programDir = {}, QWidget* parent = nullptr);
  ~frmMain() override;

  LumenWidget* Lumen1 = nullptr;
  Lumen& View();

  // The renderer that the view's Init, InitGL and Draw go to.
  void SetRenderer(CXXX* renderer) { renderer_ = renderer; }

  int16_t SavedCursorCount = 0;

  // Ends the program; replaceable in tests.
  std::function<void()> EndProgram;

  void Form_Load();
  void Form_Resize();
  void Form_KeyDown(int KeyCode);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  class Events;
  void HideCursor();
  void RestoreCursor();

  std::filesystem::path programDir_;
  CXXX* renderer_ = nullptr;
  Events* events_ = nullptr;
  bool layingOut_ = false;
};

}  // namespace orvel::saver
