// The editor's platform on the desktop: Qt's file and colour dialogs and message boxes,
// the override cursor, the application's folder and the GL view widget.
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTreeView>
#include <algorithm>

#include "editor/CommonDialog.h"
#include "editor/FileKinds.h"
#include "editor/Platform.h"
#include "forms/FormUnits.h"
#include "render/LumenWidget.h"
#include "scene/PackedRgb.h"

namespace orvel {
namespace {

// Triangles of divided solids a frame of the main view draws at most: about 100 ms a frame
// with software GL on a 15-core machine (bench/render/RESULTS.md).
constexpr int64_t kEditorFrameTriangles = 400'000;

// Each question the editor asks becomes a Qt call, and the result is turned back into the editor's
// own terms. Cancelling surfaces in Qt as an empty name or an invalid colour, and both leave here
// as an empty optional, so callers test one thing. The dialogs and boxes block until the user
// answers. The object behind QtPlatform() has no data members; the pointer state that must be
// balanced between calls lives in Qt.
std::optional<QString> Answer(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  return name;
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None: return QMessageBox::NoIcon;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Critical: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
  }
  // Reached only by a value outside the enum. Without a default case, the compiler can warn when a
  // new icon has no line above.
  return QMessageBox::NoIcon;
}

// The size, type and date columns of the detail view as wide as their texts, whatever the
// dialog's first width left them; the names take the rest.
class FitColumns final : public QObject {
 public:
  explicit FitColumns(QFileDialog& dialog) : QObject(&dialog) {
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
      QHeaderView* header = tree->header();
      header->setStretchLastSection(false);
      header->setSectionResizeMode(0, QHeaderView::Stretch);
      for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
};

// The request's row of choices, shown under the dialog's file name while the dialog
// lives and given back to its owner when this goes (before the dialog, which would
// delete it).
class LentOptions {
 public:
  LentOptions(QFileDialog& dialog, QWidget* row)
      : row_(row), owner_(row ? row->parentWidget() : nullptr) {
    if (!row_) return;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(row_, grid->rowCount(), 0, 1, grid->columnCount());
    row_->show();
  }
  ~LentOptions() {
    if (!row_) return;
    row_->hide();
    row_->setParent(owner_);
  }
  LentOptions(const LentOptions&) = delete;
  LentOptions& operator=(const LentOptions&) = delete;

 private:
  QWidget* row_;
  QWidget* owner_;
};

// One set-up for every file dialog: the Russian kinds of file and fitted columns. The
// filters show their descriptions only, which already name their patterns.
void Prepare(QFileDialog& dialog, const FileRequest& r) {
  static RussianFileKinds kinds;
  dialog.setIconProvider(&kinds);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(CommonDialog::QtNameFilter(r.filter));
  new FitColumns(dialog);
}

std::optional<QString> Run(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Answer(dialog.selectedFiles().first());
}

class Desktop final : public Platform {
 public:
  std::optional<QString> ChooseOpenFile(const FileRequest& r) override {
    QFileDialog dialog(r.owner, r.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, r);
    const LentOptions options(dialog, r.options);
    if (!r.name.isEmpty()) {
      const QFileInfo start(r.name);
      if (r.name.endsWith(QLatin1Char('/')) || start.isDir())
        dialog.setDirectory(r.name);
      else
        dialog.selectFile(r.name);
    }
    return Run(dialog);
  }
  std::optional<QString> ChooseSaveFile(const FileRequest& r) override {
    QFileDialog dialog(r.owner, r.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, r);
    const LentOptions options(dialog, r.options);
    if (!r.name.isEmpty()) dialog.selectFile(r.name);
    const QStringList filters = CommonDialog::QtNameFilter(r.filter).split(QStringLiteral(";;"));
    // The chosen filter's extension, added by the dialog itself to a name without one, so
    // its overwrite question names the real file (the dialog also moves a name's extension
    // to the chosen filter's).
    // The dialog names a filter by its text without the patterns it hides.
    auto indexOf = [&filters](const QString& nameFilter) {
      for (int i = 0; i < filters.size(); ++i)
        if (filters[i] == nameFilter || filters[i].startsWith(nameFilter + QStringLiteral(" (")))
          return i;
      return -1;
    };
    auto choose = [&](const QString& nameFilter) {
      const int index = indexOf(nameFilter);
      const QString suffix = CommonDialog::Suffixes(r.filter, index).value(0);
      const bool folder = suffix == QLatin1String("/");
      dialog.setDefaultSuffix(folder ? QString() : suffix);
    };
    const int first = std::max(0, CommonDialog::FilterOfName(r.filter, r.name));
    dialog.selectNameFilter(filters.value(first));
    choose(filters.value(first));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, choose);
    auto answer = Run(dialog);
    if (answer && r.chosenFilter)
      *r.chosenFilter = std::max(0, indexOf(dialog.selectedNameFilter()));
    return answer;
  }
  std::optional<int32_t> ChooseColor(QWidget* owner, int32_t start) override {
    const QColor from = FromBgr(static_cast<uint32_t>(start));  // packed RGB: the same layout
    const QColor c = QColorDialog::getColor(from, owner);
    if (!c.isValid()) return std::nullopt;
    return PackRgb(c.red(), c.green(), c.blue());
  }
  BoxAnswer MessageBox(const MessageRequest& r) override {
    const bool yesNo = r.buttons == BoxButtons::YesNo;
    QMessageBox box(QtIcon(r.icon), r.title, r.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, r.owner);
    if (yesNo) box.setDefaultButton(r.noByDefault ? QMessageBox::No : QMessageBox::Yes);
    const int answer = box.exec();
    if (!yesNo) return BoxAnswer::Ok;
    return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
  }
  void SetBusyPointer(bool busy) override {
    if (busy)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QGuiApplication::restoreOverrideCursor();
  }
  std::filesystem::path ProgramFolder() override {
    return std::filesystem::path(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  }
  std::filesystem::path DataFolder() override {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) return {};
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
  }
  void Quit() override {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
  }
  ViewControl MakeView(QWidget* parent, ViewRole role) override {
    auto* w = new LumenWidget(parent);
    // The main view mostly shows a still picture; the About box's turns every frame.
    if (role == ViewRole::Main) {
      w->SetSkipUnchangedFrames(true);
      // A crafted scene (tori of 2^31 rings) would take seconds a frame: past the budget
      // the frame's solids are drawn with fewer subdivisions, and the file keeps its values.
      w->SetFrameTriangleBudget(kEditorFrameTriangles);
    }
    return ViewControl{w, w};
  }
};

}  // namespace

Platform& QtPlatform() {
  static Desktop desktop;
  return desktop;
}

}  // namespace orvel
