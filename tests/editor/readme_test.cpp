// The README's user guide holds for the program: its key table names every shortcut of
// the main window's menus, and its model file example loads as the triangle it promises.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <functional>

#include "exchange/ModelFile.h"
#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

QString Readme() {
  QFile f(QStringLiteral(ORVEL_SOURCE_DIR "/README.md"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// The text of the section that starts with the heading `title`, up to the next heading
// of its level.
QString Section(const QString& text, const QString& title) {
  const qsizetype start = text.indexOf(QStringLiteral("\n## ") + title);
  if (start < 0) return {};
  const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
  return text.mid(start, end < 0 ? -1 : end - start);
}

using Readme_ = MainFormFixture;

TEST_F(Readme_, KeyTableNamesEveryMenuShortcut) {
  const QString guide = Section(Readme(), QStringLiteral("Using the editor"));
  ASSERT_FALSE(guide.isEmpty());
  QStringList keys;  // the first column of the key table
  for (const QString& line : guide.split('\n'))
    if (line.startsWith(QStringLiteral("| ")) && !line.startsWith(QStringLiteral("| key")))
      keys << line.section('|', 1, 1).split(',', Qt::SkipEmptyParts);
  for (QString& k : keys) k = k.trimmed();
  int shortcuts = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) walk(a->menu());
      if (a->shortcut().isEmpty() || !a->isVisible()) continue;
      ++shortcuts;
      const QString key = a->shortcut().toString(QKeySequence::PortableText);
      EXPECT_TRUE(keys.contains(key))
          << key.toStdString() << " (" << a->text().toStdString()
          << ") is missing from the key table of the README's \"Using the editor\"";
    }
  };
  for (QAction* top : form->menuBar()->actions())
    if (top->menu()) walk(top->menu());
  EXPECT_GT(shortcuts, 0);
  EXPECT_TRUE(keys.contains(QStringLiteral("Esc")));
}

TEST_F(Readme_, ModelExampleDrawsOneTriangle) {
  const QString guide = Section(Readme(), QStringLiteral("Using the editor"));
  const QRegularExpression block(QStringLiteral("```\\n((?:0 [^\\n]*\\n)+)```"));
  const auto m = block.match(guide);
  ASSERT_TRUE(m.hasMatch()) << "no model example";
  const QByteArray bytes = m.captured(1).toUtf8();
  ModelData model;
  ASSERT_TRUE(static_cast<bool>(ReadModel(std::string_view(bytes.data(), bytes.size()), model)));
  // Rows 0..Count are drawn: exactly the three points, one strip.
  ASSERT_EQ(model.Count, 2);
  const double want[3][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(model.Rows[r].Values[c], want[r][c]) << r << "," << c;
}

}  // namespace
}  // namespace orvel::testing
