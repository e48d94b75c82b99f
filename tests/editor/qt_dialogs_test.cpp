// Qt's own dialogs as the editor shows them, through the real widgets and keys typed into
// the focused widget: Russian captions and buttons, each file filter shown once, "*.*"
// listing every file (names without a dot too) and the overwrite question in Russian.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>

#include "editor/Platform.h"
#include "forms/QtRussian.h"
#include "tests/editor/DialogKeys.h"

namespace orvel {
namespace {

using testing::FilterItems;
using testing::Press;
using testing::Type;
using testing::WhenShown;

// findChildren searches the whole tree below the widget, so texts in nested panels are included.
// Button texts keep their "&" mnemonic marks, which is why some expectations carry one.
QStringList Texts(const QWidget* w) {
  QStringList out;
  for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
  for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) out << b->text();
  return out;
}

// The names the dialog's file list shows.
QStringList Listed(const QFileDialog* d) {
  // Finds the view by the object name Qt gives it in its own, non-native file dialog. Without that
  // view or its model the list is empty, and the checks on it fail instead of crashing. Rows are
  // read under the root index, the folder being shown.
  QStringList out;
  const auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
  if (!list || !list->model()) return out;
  const QModelIndex root = list->rootIndex();
  for (int r = 0; r < list->model()->rowCount(root); ++r)
    out << list->model()->index(r, 0, root).data().toString();
  return out;
}

// A fresh folder for each test, deleted with the fixture. README has no dot, so it shows whether
// "*.*" is taken literally; the other two give a filter something to keep and something to drop. A
// failed ASSERT in SetUp keeps the test body from running.
struct QtDialogs : ::testing::Test {
  QTemporaryDir dir;
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"README", "scene.3dx", "picture.bmp"}) {
      QFile f(Path(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
  }
};

// Enter takes the question's default: "Да", or "Нет" where "Да" would lose work.
TEST_F(QtDialogs, EnterInAQuestionTakesItsDefault) {
  for (bool noByDefault : {false, true}) {
    // Has to be arranged before the box is opened, because the call below does not return until
    // the box is answered.
    WhenShown<QMessageBox>([](QMessageBox*) { Press(Qt::Key_Return); });
    MessageRequest question{nullptr,
                            BoxIcon::Warning,
                            QStringLiteral("3D ORVEL"),
                            QStringLiteral("Выйти без сохранения?"),
                            BoxButtons::YesNo,
                            noByDefault};
    EXPECT_EQ(QtPlatform().MessageBox(question), noByDefault ? BoxAnswer::No : BoxAnswer::Yes);
  }
}

TEST_F(QtDialogs, OpenDialogIsRussianAndAllFilesMeansEveryFile) {
  // Filled while the dialog is open and checked after ChooseOpenFile has returned.
  QStringList texts, filters, listed;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    texts = Texts(d);
    filters = FilterItems(d);
    // The listing fills in the background; what it holds is checked after the dialog.
    static_cast<void>(
        QTest::qWaitFor([&] { return Listed(d).contains(QStringLiteral("README")); }, 5000));
    listed = Listed(d);
    Type(QStringLiteral("README"));
    Press(Qt::Key_Return);
  });
  const auto chosen = QtPlatform().ChooseOpenFile(
      {nullptr, QStringLiteral("Выбор файла"), QStringLiteral("*.*|*.*"), dir.path() + "/"});
  // The filter string pairs a caption with a pattern around "|". Both halves are "*.*" here, and
  // the list must show one entry, not the pattern repeated behind the caption.
  EXPECT_EQ(filters.join(" | ").toStdString(), "*.*");
  EXPECT_TRUE(listed.contains(QStringLiteral("README"))) << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("scene.3dx")));
  EXPECT_TRUE(texts.contains(QStringLiteral("&Имя файла:"))) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
  EXPECT_FALSE(texts.contains(QStringLiteral("Look in:")));
  // An ASSERT, since the next line reads the value and must not run without one.
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, Path("README"));
}

TEST_F(QtDialogs, SceneFilterShownOnceAndOverwriteAskedInRussian) {
  QStringList filters, listed, question;
  QString questionText;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    filters = FilterItems(d);
    // The listing fills in the background; what it holds is checked after the dialog.
    static_cast<void>(
        QTest::qWaitFor([&] { return Listed(d).contains(QStringLiteral("scene.3dx")); }, 5000));
    listed = Listed(d);
    // Nested because the question appears while the file dialog is still running. It has to be
    // arranged before the Return below, which brings the question up.
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      questionText = box->text();
      question = Texts(box);
      Press(Qt::Key_Escape);  // "Нет": back to the file dialog
      // Refusing to overwrite leads back to the file dialog, which has to be closed as well or
      // ChooseSaveFile would not return.
      WhenShown<QFileDialog>([](QFileDialog*) { Press(Qt::Key_Escape); });
    });
    Type(QStringLiteral("scene.3dx"));
    Press(Qt::Key_Return);
  });
  const auto chosen =
      QtPlatform().ChooseSaveFile({nullptr, QStringLiteral("Выбор файла"),
                                   QStringLiteral("3D file(*.3dx)|*.3dx"), dir.path() + "/"});
  EXPECT_EQ(filters.join(" | ").toStdString(), "3D file(*.3dx)");
  EXPECT_TRUE(listed.contains(QStringLiteral("scene.3dx")));
  // The counterpart of the test above: with a real pattern a name without the extension is left
  // out.
  EXPECT_FALSE(listed.contains(QStringLiteral("README")));
  EXPECT_TRUE(questionText.contains(QStringLiteral("scene.3dx")));
  EXPECT_TRUE(questionText.contains(QStringLiteral("существует"))) << questionText.toStdString();
  // The button may or may not carry a mnemonic mark, so both spellings are accepted.
  EXPECT_TRUE(question.contains(QStringLiteral("&Да")) || question.contains(QStringLiteral("Да")))
      << question.join(" | ").toStdString();
  // The file dialog was left with Escape after the refusal, so no path comes back.
  EXPECT_FALSE(chosen.has_value());
}

// The kinds of file in Russian whatever the locale, columns as wide as their texts, and the
// title the command gives.
TEST_F(QtDialogs, TheDetailViewNamesKindsInRussianInFittedColumns) {
  // With the two files below and the three from SetUp this makes six entries, the row count the
  // wait in the callback looks for.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  for (const char* name : {"model.stl", "other.xyz"}) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString title;
  QMap<QString, QString> kinds;
  QStringList narrow;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    d->setViewMode(QFileDialog::Detail);
    auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    static_cast<void>(
        QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) >= 6; }, 5000));
    // Handles events still queued after the last row arrived, before names and column widths are
    // read.
    QApplication::processEvents();
    const QModelIndex root = tree->rootIndex();
    // In Qt's file system model column 0 is the name and column 2 the kind of file, so the map
    // goes from name to kind.
    for (int r = 0; r < tree->model()->rowCount(root); ++r)
      kinds[tree->model()->index(r, 0, root).data().toString()] =
          tree->model()->index(r, 2, root).data().toString();
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    // Starts at 1, which leaves the name column out. A column has to be as wide as the widest of
    // its heading and cells, measured in the tree's font; one that falls short is noted as
    // "column: width < needed".
    for (int column = 1; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      int widest =
          metrics.horizontalAdvance(tree->model()->headerData(column, Qt::Horizontal).toString());
      for (int r = 0; r < tree->model()->rowCount(root); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      tree->model()->index(r, column, root).data().toString()));
      if (header->sectionSize(column) < widest)
        narrow << QString::number(column) + ": " + QString::number(header->sectionSize(column)) +
                      " < " + QString::number(widest);
    }
    Press(Qt::Key_Escape);
  });
  const auto chosen = QtPlatform().ChooseSaveFile(
      {nullptr, QStringLiteral("Сохранить как…"), QStringLiteral("*.*|*.*"), dir.path() + "/"});
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(title, QStringLiteral("Сохранить как…"));
  EXPECT_EQ(kinds.value(QStringLiteral("folder")), QStringLiteral("папка"));
  EXPECT_EQ(kinds.value(QStringLiteral("scene.3dx")), QStringLiteral("сцена"));
  EXPECT_EQ(kinds.value(QStringLiteral("picture.bmp")), QStringLiteral("рисунок"));
  EXPECT_EQ(kinds.value(QStringLiteral("model.stl")), QStringLiteral("модель"));
  EXPECT_EQ(kinds.value(QStringLiteral("other.xyz")), QStringLiteral("файл"));
  EXPECT_EQ(kinds.value(QStringLiteral("README")), QStringLiteral("файл"));
  EXPECT_TRUE(narrow.isEmpty()) << narrow.join(", ").toStdString();
}

TEST_F(QtDialogs, ColourDialogIsRussian) {
  QString title;
  QStringList texts;
  WhenShown<QColorDialog>([&](QColorDialog* d) {
    title = d->windowTitle();
    texts = Texts(d);
    Press(Qt::Key_Escape);
  });
  // Escape must come back as no colour at all, distinct from the colour 0 passed in.
  EXPECT_FALSE(QtPlatform().ChooseColor(nullptr, 0).has_value());
  EXPECT_EQ(title.toStdString(), "Выбор цвета");
  EXPECT_TRUE(texts.contains(QStringLiteral("&Основные цвета"))) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("&Basic colors")));
}

// Qt's own dialogs speak Russian in these tests, as in the programs.
class RussianQt : public ::testing::Environment {
 public:
  void SetUp() override {
    // Runs once, before the first test of the program, and needs the application object to exist
    // by then. After a fatal failure here GoogleTest runs none of the tests, so a missing
    // translation is reported once and not as many wrong captions.
    ASSERT_TRUE(InstallQtRussian(*qApp)) << "Qt's Russian translation is not installed";
  }
};
// Initialised before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership, so the object must not be deleted here. It applies to all tests
// linked into the program.
const ::testing::Environment* const kRussianQt = ::testing::AddGlobalTestEnvironment(new RussianQt);

}  // namespace
}  // namespace orvel
