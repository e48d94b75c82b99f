// The picture and animation export dialog.
#include "editor/frmExportPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "editor/EditorSettings.h"
#include "editor/LimitedSpinBox.h"
#include "export/PictureFilter.h"

namespace orvel {
namespace {

// Collects the settings of a picture or animation export in one dialog, whose constructor flag
// decides whether the animation rows exist. Without them their pointers stay null, and the other
// methods test txtFrames or chkX before touching the rest. Apply fills the boxes from an earlier
// choice, while Picture and Animation read them back. The spin axes take another path: they are
// loaded from the editor settings on construction and stored there when OK is pressed.
constexpr int32_t kSmoothing[] = {1, 2, 4, 8};
// Animations are frames kept in memory while encoded: their sides are kept smaller.
constexpr int32_t kMaxAnimationSide = 8192;
// The animation's spin axes as last chosen: "y", "xz", ...
const QString kAxesKey = QStringLiteral("ExportAnimation/Axes");
// H.264 takes even sides only.
const QString kVideoSizeNote =
    QString::fromUtf8("В MP4 нечётная ширина или высота уменьшается на пиксель до чётной.");
// What a title bar takes beside its text: the window's icon and three buttons, with room.
constexpr int kTitleRoom = 200;

}  // namespace

frmExportPicture::frmExportPicture(QWidget* parent, int32_t width, int32_t height, bool animation)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(animation ? "Экспорт анимации" : "Экспорт изображения"));
  const int32_t maxSide = animation ? kMaxAnimationSide : kMaxPictureSide;
  auto* form = new QFormLayout;
  lblLimits = new QLabel(this);
  lblLimits->setStyleSheet(QStringLiteral("color: #b00000"));
  lblLimits->setWordWrap(true);
  // A number box whose row names its limits; a number typed beyond them is refused aloud.
  auto number = [&](const char* what, int32_t lo, int32_t hi) {
    // The box is handed the lblLimits pointer here, so that label has to be created before the
    // first call.
    auto* box = new LimitedSpinBox(this, lo, hi, lblLimits, QString::fromUtf8(what));
    form->addRow(QString::fromUtf8(what) + QStringLiteral(" (%1–%2)").arg(lo).arg(hi), box);
    return box;
  };
  txtWidth = number("Ширина", 1, maxSide);
  // The caller's size may lie outside the limits: a width of 0 becomes 1, and 10000 becomes 8192
  // for an animation.
  txtWidth->setValue(std::clamp(width, 1, maxSide));
  txtWidth->setSuffix(QString::fromUtf8(" пикс."));
  txtHeight = number("Высота", 1, maxSide);
  txtHeight->setValue(std::clamp(height, 1, maxSide));
  txtHeight->setSuffix(QString::fromUtf8(" пикс."));
  chkTransparent = new QCheckBox(QString::fromUtf8("Прозрачный фон"), this);
  form->addRow(chkTransparent);
  cboSmoothing = new QComboBox(this);
  // Items are added in the table's order, so a combo index is also an index into kSmoothing;
  // Picture and Apply depend on that.
  for (int32_t n : kSmoothing) cboSmoothing->addItem(QString::number(n) + QString::fromUtf8("×"));
  form->addRow(QString::fromUtf8("Сглаживание"), cboSmoothing);
  chkFit = new QCheckBox(QString::fromUtf8("Вписать сцену"), this);
  form->addRow(chkFit);
  chkGrid = new QCheckBox(QString::fromUtf8("Сетка"), this);
  chkGrid->setChecked(false);
  form->addRow(chkGrid);
  if (animation) {
    txtFrames = number("Кадров", 1, 3600);
    // With the speed of 30 set below, 36 frames play for 1.2 seconds.
    txtFrames->setValue(36);
    txtSpeed = number("Скорость", 1, 240);
    txtSpeed->setValue(30);
    txtSpeed->setSuffix(QString::fromUtf8(" кадр./с"));
    auto* axes = new QHBoxLayout;
    chkX = new QCheckBox(QStringLiteral("X"), this);
    chkY = new QCheckBox(QStringLiteral("Y"), this);
    chkZ = new QCheckBox(QStringLiteral("Z"), this);
    // The vertical axis, as a turntable turns, until the user chooses others.
    const QString stored = EditorSettings().value(kAxesKey, QStringLiteral("y")).toString();
    // A stored "xz" ticks X and Z only. A value with none of the three letters falls back to Y, so
    // the dialog opens with at least one axis and OK enabled.
    const bool any = stored.contains('x') || stored.contains('y') || stored.contains('z');
    chkX->setChecked(stored.contains('x'));
    chkY->setChecked(stored.contains('y') || !any);
    chkZ->setChecked(stored.contains('z'));
    for (QCheckBox* c : {chkX, chkY, chkZ}) {
      axes->addWidget(c);
      // Connected only after the boxes have their first state: UpdateOk uses buttons, which is
      // still null at this point, so a toggle reaching it now would crash.
      connect(c, &QCheckBox::toggled, this, [this] { UpdateOk(); });
    }
    form->addRow(QString::fromUtf8("Оси вращения"), axes);
    lblVideoSize = new QLabel(kVideoSizeNote, this);
    lblVideoSize->setWordWrap(true);
    form->addRow(lblVideoSize);
  }
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The axes are written on OK alone, so Cancel leaves the remembered ones as they were. A
    // picture dialog has no axis boxes and skips this, keeping the last animation's axes.
    if (chkX) {
      QString axes;
      if (chkX->isChecked()) axes += 'x';
      if (chkY->isChecked()) axes += 'y';
      if (chkZ->isChecked()) axes += 'z';
      EditorSettings().setValue(kAxesKey, axes);
    }
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(lblLimits);
  layout->addWidget(buttons);
  // Wide enough for the whole title beside a window manager's icon and buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleRoom);
  txtWidth->setFocus();
  txtWidth->selectAll();
}

void frmExportPicture::UpdateOk() {
  // A turn needs an axis.
  const bool ok = !chkX || chkX->isChecked() || chkY->isChecked() || chkZ->isChecked();
  buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

PictureChoice frmExportPicture::Picture() const {
  PictureChoice c;
  c.width = txtWidth->value();
  c.height = txtHeight->value();
  c.transparent = chkTransparent->isChecked();
  // A combo without a selection reports index -1, which the clamp turns into 0, meaning no extra
  // smoothing; index 2 gives 4.
  c.supersample = kSmoothing[std::clamp(cboSmoothing->currentIndex(), 0, 3)];
  c.fit = chkFit->isChecked();
  c.grid = chkGrid->isChecked();
  return c;
}

void frmExportPicture::Apply(const AnimationChoice& a) {
  const PictureChoice& c = a.picture;
  txtWidth->setValue(c.width);
  txtHeight->setValue(c.height);
  chkTransparent->setChecked(c.transparent);
  const auto* at = std::find(std::begin(kSmoothing), std::end(kSmoothing), c.supersample);
  // A factor of 4 selects index 2. One that is not in the table, such as 3, leaves the present
  // selection alone.
  if (at != std::end(kSmoothing)) cboSmoothing->setCurrentIndex(int(at - std::begin(kSmoothing)));
  chkFit->setChecked(c.fit);
  chkGrid->setChecked(c.grid);
  if (txtFrames) {
    txtFrames->setValue(a.frames);
    // Only the frame count and speed are taken over; the axes in the given choice are ignored.
    txtSpeed->setValue(a.fps);  // the axes are remembered by the dialog itself
  }
  txtWidth->selectAll();
}

// For a picture dialog only the picture part is read, and the rest keeps the struct's defaults: 36
// frames, speed 30, the y axis.
AnimationChoice frmExportPicture::Animation() const {
  AnimationChoice a;
  a.picture = Picture();
  if (txtFrames) {
    a.frames = txtFrames->value();
    a.fps = txtSpeed->value();
    a.axes = {chkX->isChecked(), chkY->isChecked(), chkZ->isChecked()};
  }
  return a;
}

}  // namespace orvel
