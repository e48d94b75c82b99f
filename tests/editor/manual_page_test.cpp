// The editor's manual page keeps in step with the README's key table and the menus: every
// key either of them names is in the page's key list, and the page tells of the comforts the
// README describes.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <functional>

#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

QString Read(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(f.readAll());
}

QString Page() { return Read(QStringLiteral(ORVEL_SOURCE_DIR "/dist/man/orvel.1")); }

// The keys the page's "Keys" list names in its bold tag lines (.B F2, .BR F5 ", " F6 …).
QStringList PageKeys() {
  const QString page = Page();
  const qsizetype start = page.indexOf(QStringLiteral("\n.SS Keys"));
  EXPECT_GE(start, 0) << "orvel(1) has no Keys list";
  const qsizetype end = page.indexOf(QStringLiteral("\n.S"), start + 1);
  QStringList keys;
  bool tag = false;
  for (const QString& line : page.mid(start, end < 0 ? -1 : end - start).split('\n')) {
    if (line == QStringLiteral(".TP")) {
      tag = true;
      continue;
    }
    if (tag &&
        (line.startsWith(QStringLiteral(".B ")) || line.startsWith(QStringLiteral(".BR ")))) {
      QString words = line.section(' ', 1);
      words.replace(QStringLiteral("\", \""), QStringLiteral(" "));
      words.remove('"');
      for (const QString& w : words.split(' ', Qt::SkipEmptyParts))
        if (w != QStringLiteral("to")) keys << w;
    }
    tag = false;
  }
  return keys;
}

// The first column of the README's key tables (those headed "| key"), other tables aside.
QStringList ReadmeKeys() {
  const QString readme = Read(QStringLiteral(ORVEL_SOURCE_DIR "/README.md"));
  QStringList keys;
  bool inKeys = false;
  for (const QString& line : readme.split('\n')) {
    if (!line.startsWith(QStringLiteral("|"))) {
      inKeys = false;
      continue;
    }
    if (line.startsWith(QStringLiteral("| key"))) inKeys = true;
    if (inKeys && line.startsWith(QStringLiteral("| ")) &&
        !line.startsWith(QStringLiteral("| key")) && !line.contains(QStringLiteral("`")))
      for (const QString& k : line.section('|', 1, 1).split(',', Qt::SkipEmptyParts))
        keys << k.trimmed();
  }
  return keys;
}

using ManualPage = MainFormFixture;

TEST_F(ManualPage, ListsEveryKeyOfTheReadmeAndTheMenus) {
  const QStringList page = PageKeys();
  const QStringList readme = ReadmeKeys();
  ASSERT_FALSE(readme.isEmpty());
  for (const QString& key : readme)
    EXPECT_TRUE(page.contains(key))
        << key.toStdString() << " is in the README's key table but not in orvel(1)";
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) walk(a->menu());
      if (!a->isVisible()) continue;
      for (const QKeySequence& k : a->shortcuts()) {
        const QString key = k.toString(QKeySequence::PortableText);
        EXPECT_TRUE(page.contains(key)) << key.toStdString() << " (" << a->text().toStdString()
                                        << ") is a menu shortcut missing from orvel(1)";
      }
    }
  };
  for (QAction* top : form->menuBar()->actions())
    if (top->menu()) walk(top->menu());
  EXPECT_TRUE(page.contains(QStringLiteral("Esc")));
}

TEST_F(ManualPage, TellsOfTheOptionDropRecentFilesAndRecovery) {
  const QString page = Page();
  for (const char* needle : {"\\-\\-help", "dropped on the window", "Недавние файлы",
                             "recovery.3dx", "Отменить", "Повторить"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(needle))) << needle;
}

}  // namespace
}  // namespace orvel::testing
