// The colour dialog: three sliders mix an RGB colour while a preview box shows it.
#pragma once

#include <QDialog>
#include <cstdint>

#include "render/MainPanel.h"

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace orvel {

class frmColor : public QDialog {
  Q_OBJECT

 public:
  explicit frmColor(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QSlider* SliderR = nullptr;
  QSlider* SliderG = nullptr;
  QSlider* SliderB = nullptr;
  QWidget* PictureRGB = nullptr;
  QPushButton* Command1 = nullptr;

  // The preview's background colour as packed RGB (red + 256 green + 65536 blue).
  int32_t PictureRGBBackColor() const;

  // The one scroll handler of the three sliders: the preview follows their values.
  void Slider_Scroll();
  // "Выбрать": hides the dialog, which ends a modal showing.
  void Command1_Click();

  // Shows the dialog modally and hands back what the sliders and the preview hold.
  ColorChoice ShowModal();

 public slots:
  // The dialog has no cancel: Esc does nothing.
  void reject() override;

 protected:
  // A close request is refused and the dialog only hidden, so its state lives on.
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetPictureRGBBackColor(int32_t rgb);
};

}  // namespace orvel
