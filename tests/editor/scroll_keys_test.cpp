// Arrow keys on the tool panel's scroll bars, typed into the focused bar: on horizontal
// bars Right and Up raise the value and Left and Down lower it; vertical bars raise it
// with Down, as they always did.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <utility>

#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

struct ScrollKeys : MainFormFixture {
  void SetUp() override {
    MainFormFixture::SetUp();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Focuses the bar, sends the key to the focused widget and returns the value's change.
  int Press(QScrollBar* bar, Qt::Key key) {
    bar->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    const int before = bar->value();
    QTest::keyClick(QApplication::focusWidget(), key);
    return bar->value() - before;
  }
};

TEST_F(ScrollKeys, HorizontalBarsRaiseWithRightAndUp) {
  frmMain& f = *form;
  const std::pair<const char*, QScrollBar*> bars[] = {
      {"HScrollR", f.HScrollR}, {"HScroll1", f.HScroll1}, {"HScroll2", f.HScroll2},
      {"HScroll9", f.HScroll9}, {"HScroll3", f.HScroll3}, {"HScroll4", f.HScroll4},
      {"HScroll5", f.HScroll5}, {"HScroll6", f.HScroll6}, {"HScroll7", f.HScroll7},
      {"HScroll8", f.HScroll8}};
  for (const auto& [name, bar] : bars) {
    SCOPED_TRACE(name);
    ASSERT_EQ(bar->orientation(), Qt::Horizontal);
    // A step towards 0 snaps a camera bar to 0 (the pan bars' rule), so only the
    // direction is the same for every bar.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up}) {
      bar->setValue(bar->maximum() / 2);
      EXPECT_EQ(Press(bar, key), 1);
    }
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down}) {
      bar->setValue(bar->maximum() / 2);
      EXPECT_LT(Press(bar, key), 0);
    }
  }
}

TEST_F(ScrollKeys, VerticalBarsRaiseWithDown) {
  frmMain& f = *form;
  for (QScrollBar* bar : {f.VScroll1, f.VScroll2, f.VScroll3, f.VScroll4, f.VScroll5, f.VScroll6,
                          f.VScroll7, f.VScroll8}) {
    bar->setValue(50);
    EXPECT_EQ(Press(bar, Qt::Key_Down), 1);
    EXPECT_EQ(Press(bar, Qt::Key_Up), -1);
  }
}

}  // namespace
}  // namespace orvel::testing
