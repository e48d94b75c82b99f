// The start-up splash: logo, product name and the current start-up stage; its timer runs
// the stages once and then unloads it, which shows the main window.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace orvel {

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  frmSplash();

  QLabel* picIcon = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblLoad = nullptr;
  QTimer* Timer1 = nullptr;

  // Runs the start-up stages in one go, repainting explicitly, then unloads the form.
  void Timer1_Timer();
  // The unload event: shows the main window.
  void Form_Unload();
  // Shows the stage text in lblLoad at once.
  void ShowLoadText(const QString& text);

 signals:
  // Each stage text as it is shown (the start-up tests follow the stages with it).
  void loadTextShown(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Whether the window system shows the form, so that repaints reach the screen.
  bool OnScreen() const;

  static constexpr int kOnScreenWaitMs = 2000;
  bool unloaded_ = false;
  QElapsedTimer shownFor_;
};

}  // namespace orvel
