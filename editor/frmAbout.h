// The About box: product name, logo and the credit text spinning in its own 3D view.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>

#include "render/Lumen.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace orvel {

class Platform;

class frmAbout : public QDialog, public LumenEvents {
  Q_OBJECT

 public:
  // `mainView` is the main window's view: its device context builds the font. The form's
  // own view comes from `platform`.
  frmAbout(Lumen& mainView, QWidget* parent, Platform& platform);
  ~frmAbout() override;

  QLabel* picIcon = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* Lumen1Widget = nullptr;  // the view control as placed on the form
  Lumen* Lumen1 = nullptr;          // the same control's view interface
  std::array<QFrame*, 2> Line1{};
  QPushButton* cmdOK = nullptr;

  Lumen* AboutView = nullptr;
  int32_t AboutFontBase = 0;
  float AboutAngle = 0;

  // Shows the box modally; the first showing loads it (Form_Load) before it appears.
  void ShowModal();
  bool Loaded() const { return loaded_; }

  // Load of the form: takes its view, prepares it and starts its frames. Runs once.
  void Form_Load();
  void cmdOK_Click();

  // Events of the form's view control.
  void InitGL() override;
  void Draw() override;

 public slots:
  // Esc acts as the cancel button, which is "OK".
  void reject() override;

 private:
  Lumen& mainView_;
  bool loaded_ = false;
};

}  // namespace orvel
