// The small dialog of "Экспорт изображения…" and "Экспорт анимации…": the picture's size,
// transparency, smoothing, framing and grid, and for an animation its frames, speed and
// spin axes.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace orvel {

struct PictureChoice {
  int32_t width = 640, height = 480;
  bool transparent = false;
  int32_t supersample = 1;
  bool fit = false;
  bool grid = false;
};

struct AnimationChoice {
  PictureChoice picture;
  int32_t frames = 36;
  int32_t fps = 30;
  std::array<bool, 3> axes{false, true, false};
};

class frmExportPicture : public QDialog {
  Q_OBJECT

 public:
  // Starts at `width` x `height` (the view's size); `animation` adds the animation's rows.
  frmExportPicture(QWidget* parent, int32_t width, int32_t height, bool animation);

  PictureChoice Picture() const;
  AnimationChoice Animation() const;
  // Sets the boxes to `choice` (the last export's), each value kept within its box's limits.
  void Apply(const AnimationChoice& choice);

  QSpinBox* txtWidth = nullptr;
  QSpinBox* txtHeight = nullptr;
  QCheckBox* chkTransparent = nullptr;
  QComboBox* cboSmoothing = nullptr;
  QCheckBox* chkFit = nullptr;
  QCheckBox* chkGrid = nullptr;
  QSpinBox* txtFrames = nullptr;
  QSpinBox* txtSpeed = nullptr;
  QCheckBox* chkX = nullptr;
  QCheckBox* chkY = nullptr;
  QCheckBox* chkZ = nullptr;
  QLabel* lblVideoSize = nullptr;  // how MP4 treats an odd size
  QDialogButtonBox* buttons = nullptr;
  QLabel* lblLimits = nullptr;  // says why a number typed was refused

 private:
  void UpdateOk();
};

}  // namespace orvel
