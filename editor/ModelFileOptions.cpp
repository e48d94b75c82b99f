// The model dialogs' row of choices and where they are kept.
#include "editor/ModelFileOptions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <algorithm>

namespace orvel {
namespace {

// Shows the model dialogs' choices of unit and up axis, fills them from the user's settings and
// turns them into the frame or options the exchange code takes. The constructor reads the stored
// words, Frame and ExportOptionsFor read the boxes as they stand, and Remember writes the words
// back. Settings change only through Remember, so a caller that wants the choices kept must call
// it.
QSettings Store() {
  return QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"));
}

// Export and load keep separate groups, so the up axis for one does not alter the other:
// "ModelExport/Up" and "ModelLoad/Up".
QString Key(ModelFileOptions::Use use, const char* name) {
  return QStringLiteral("%1/%2").arg(use == ModelFileOptions::Use::Export
                                         ? QStringLiteral("ModelExport")
                                         : QStringLiteral("ModelLoad"),
                                     QLatin1String(name));
}

// The up axis choices: the format's own first, then Y and Z, stored as "", "y", "z".
const char* const kUpWords[] = {"", "y", "z"};

}  // namespace

ModelFileOptions::ModelFileOptions(Use use, QWidget* parent) : QWidget(parent), use_(use) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  const QSettings s = Store();
  if (use == Use::Export) {
    unitBox = new QComboBox(this);
    unitBox->setObjectName(QStringLiteral("unitBox"));
    const QString stored =
        s.value(Key(use, "Unit"),
                QString::fromLatin1(exchange::WordOfUnit(exchange::kDefaultSceneUnit)))
            .toString();
    for (const exchange::UnitName& u : exchange::kUnitNames) {
      // The caption is shown, while the word is kept as the item's data, so stored settings do not
      // depend on the displayed text. An unknown stored word matches nothing and leaves the first
      // unit selected.
      unitBox->addItem(QString::fromUtf8(u.caption), QString::fromLatin1(u.word));
      if (stored == QLatin1String(u.word)) unitBox->setCurrentIndex(unitBox->count() - 1);
    }
    auto* unitLabel = new QLabel(QString::fromUtf8("Единица сцены:"), this);
    unitLabel->setBuddy(unitBox);
    row->addWidget(unitLabel);
    row->addWidget(unitBox);
  }
  upBox = new QComboBox(this);
  upBox->setObjectName(QStringLiteral("upBox"));
  upBox->addItem(QString::fromUtf8(use == Use::Export ? "по формату (Z для STL и 3MF)"
                                                      : "по формату (Z для STL и 3MF, иначе Y)"));
  upBox->addItem(QStringLiteral("Y"));
  upBox->addItem(QStringLiteral("Z"));
  // A missing setting reads as an empty string, which matches entry 0, the format's own axis.
  const QString up = s.value(Key(use, "Up")).toString();
  for (int i = 0; i < 3; ++i)
    if (up == QLatin1String(kUpWords[i])) upBox->setCurrentIndex(i);
  auto* upLabel = new QLabel(
      QString::fromUtf8(use == Use::Export ? "Вверх в STL и 3MF:" : "Вверх в файле модели:"), this);
  upLabel->setBuddy(upBox);
  row->addWidget(upLabel);
  row->addWidget(upBox);
  row->addStretch(1);
}

exchange::FileFrame ModelFileOptions::Frame() const {
  exchange::FileFrame f;
  // The load row has no unit box, so the frame keeps its default unit there.
  if (unitBox)
    if (const auto u = exchange::UnitOfWord(unitBox->currentData().toString().toStdString()))
      f.sceneUnit = *u;
  // The box's entries must stay in the order of kUpWords: index 2 is "Z" and gives "z". Index 0
  // leaves the axis unset.
  if (upBox->currentIndex() > 0) f.up = exchange::UpAxisOfWord(kUpWords[upBox->currentIndex()]);
  return f;
}

exchange::ExportOptions ModelFileOptions::ExportOptionsFor(const std::filesystem::path& out) const {
  const exchange::FileFrame f = Frame();
  exchange::ExportOptions o;
  o.unit = f.sceneUnit;
  const auto format = exchange::ExportFormatOf(out);
  // The axis is passed on for STL and 3MF alone; for another or unknown extension the default
  // stays.
  if (format &&
      (*format == exchange::ExportFormat::Stl || *format == exchange::ExportFormat::ThreeMf))
    o.up = f.up;
  return o;
}

void ModelFileOptions::Remember() const {
  QSettings s = Store();
  if (unitBox) s.setValue(Key(use_, "Unit"), unitBox->currentData().toString());
  // With nothing selected the index is -1, so it is raised to 0 to stay inside kUpWords.
  s.setValue(Key(use_, "Up"), QString::fromLatin1(kUpWords[std::max(0, upBox->currentIndex())]));
}

}  // namespace orvel
