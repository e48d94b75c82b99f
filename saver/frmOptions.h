// The screensaver's settings dialog: spin axes and speed, stored on OK.
#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace orvel::saver {

class frmOptions : public QDialog {
  Q_OBJECT

 public:
  explicit frmOptions(QWidget* parent = nullptr);

  QGroupBox* Frame1 = nullptr;
  QPushButton* ChkX = nullptr;  // check boxes in the toggle-button style
  QPushButton* ChkY = nullptr;
  QPushButton* ChkZ = nullptr;
  QGroupBox* Frame2 = nullptr;
  QScrollBar* VScroll1 = nullptr;  // speed in tenths of a degree per frame
  QLabel* Label1 = nullptr;
  QPushButton* Command1 = nullptr;
  std::array<QWidget*, 10> Picture1{};

  void Form_Load();
  void ChkX_Click();
  void ChkY_Click();
  void ChkZ_Click();
  void VScroll1_Change();
  void Command1_Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace orvel::saver
