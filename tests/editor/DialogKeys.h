// Driving Qt's modal dialogs in tests through the real widgets: a step run once the dialog
// is up and focused, keys typed into the focused widget, the file dialog's filters.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace orvel::testing {

inline QStringList FilterItems(const QFileDialog* d) {
  QStringList out;
  const auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (!combo) return out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// Runs `step` against the modal dialog of type W once it is up and has the focus, while
// the call that opened it blocks.
template <class W>
void WhenShown(std::function<void(W*)> step) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, step] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    // Keys go to the focused widget, so wait until the focus is inside the dialog.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !w->isAncestorOf(focus)) {
      w->activateWindow();
      return;
    }
    poll->deleteLater();
    poll->stop();
    step(w);
  });
  poll->start(20);
}

inline void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, text);
}

inline void Press(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key);
}

}  // namespace orvel::testing
