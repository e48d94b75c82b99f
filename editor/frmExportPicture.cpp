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

#include "editor/EditorSettings.h"
#include "export/PictureFilter.h"

namespace orvel {
namespace {

constexpr int32_t kSmoothing[] = {1, 2, 4, 8};
// Animations are frames kept in memory while encoded: their sides are kept smaller.
constexpr int32_t kMaxAnimationSide = 8192;
// The animation's spin axes as last chosen: "y", "xz", ...
const QString kAxesKey = QStringLiteral("ExportAnimation/Axes");
// H.264 takes even sides only.
const QString kVideoSizeNote =
    QString::fromUtf8("В MP4 нечётная ширина или высота уменьшается на пиксель до чётной.");

}  // namespace

frmExportPicture::frmExportPicture(QWidget* parent, int32_t width, int32_t height, bool animation)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(animation ? "Экспорт анимации" : "Экспорт изображения"));
  const int32_t maxSide = animation ? kMaxAnimationSide : kMaxPictureSide;
  auto* form = new QFormLayout;
  auto side = [&](int32_t value) {
    auto* box = new QSpinBox(this);
    box->setRange(1, maxSide);
    box->setValue(std::clamp(value, 1, maxSide));
    box->setSuffix(QString::fromUtf8(" пикс."));
    return box;
  };
  txtWidth = side(width);
  txtHeight = side(height);
  form->addRow(QString::fromUtf8("Ширина"), txtWidth);
  form->addRow(QString::fromUtf8("Высота"), txtHeight);
  chkTransparent = new QCheckBox(QString::fromUtf8("Прозрачный фон"), this);
  form->addRow(chkTransparent);
  cboSmoothing = new QComboBox(this);
  for (int32_t n : kSmoothing) cboSmoothing->addItem(QString::number(n) + QString::fromUtf8("×"));
  form->addRow(QString::fromUtf8("Сглаживание"), cboSmoothing);
  chkFit = new QCheckBox(QString::fromUtf8("Вписать сцену"), this);
  form->addRow(chkFit);
  chkGrid = new QCheckBox(QString::fromUtf8("Сетка"), this);
  chkGrid->setChecked(false);
  form->addRow(chkGrid);
  if (animation) {
    txtFrames = new QSpinBox(this);
    txtFrames->setRange(1, 3600);
    txtFrames->setValue(36);
    form->addRow(QString::fromUtf8("Кадров"), txtFrames);
    txtSpeed = new QSpinBox(this);
    txtSpeed->setRange(1, 240);
    txtSpeed->setValue(30);
    txtSpeed->setSuffix(QString::fromUtf8(" кадр./с"));
    form->addRow(QString::fromUtf8("Скорость"), txtSpeed);
    auto* axes = new QHBoxLayout;
    chkX = new QCheckBox(QStringLiteral("X"), this);
    chkY = new QCheckBox(QStringLiteral("Y"), this);
    chkZ = new QCheckBox(QStringLiteral("Z"), this);
    // The vertical axis, as a turntable turns, until the user chooses others.
    const QString stored = EditorSettings().value(kAxesKey, QStringLiteral("y")).toString();
    const bool any = stored.contains('x') || stored.contains('y') || stored.contains('z');
    chkX->setChecked(stored.contains('x'));
    chkY->setChecked(stored.contains('y') || !any);
    chkZ->setChecked(stored.contains('z'));
    for (QCheckBox* c : {chkX, chkY, chkZ}) {
      axes->addWidget(c);
      connect(c, &QCheckBox::toggled, this, [this] { UpdateOk(); });
    }
    form->addRow(QString::fromUtf8("Оси вращения"), axes);
    lblVideoSize = new QLabel(kVideoSizeNote, this);
    lblVideoSize->setWordWrap(true);
    form->addRow(lblVideoSize);
  }
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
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
  layout->addWidget(buttons);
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
  c.supersample = kSmoothing[std::clamp(cboSmoothing->currentIndex(), 0, 3)];
  c.fit = chkFit->isChecked();
  c.grid = chkGrid->isChecked();
  return c;
}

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
