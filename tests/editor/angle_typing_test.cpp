// Typing into the angle box of a shown main window, key by key into the focused widget:
// texts on their way to a number stay as typed (the object's angle is 0 meanwhile), the
// finished number reaches the object, and leaving the box turns an unfinished text into
// "0".
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

struct AngleTyping : MainFormFixture {
  void SetUp() override {
    MainFormFixture::SetUp();
    Scene.SphereTable.Radius[0] = 1.0f;
    Scene.SphereTable.Angle[0] = 30.0f;
    Select(0, 0);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtAngel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), form->txtAngel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  }
};

struct TypingCase {
  const char* locale;
  const char* keys;
  std::vector<const char*> shown;  // the box after each key
  std::vector<float> stored;       // the sphere's angle after the next frame, per key
};

TEST_F(AngleTyping, TextsOnTheirWayToANumberStayAsTyped) {
  const TypingCase cases[] = {
      {"C", "-45", {"-", "-4", "-45"}, {0, -4, -45}},
      {"C", "1e2", {"1", "1e", "1e2"}, {1, 0, 100}},
      {"C", "+.5", {"+", "+.", "+.5"}, {0, 0, 0.5f}},
      {"C", "12.", {"1", "12", "12."}, {1, 12, 12}},
      {"C", "2e-1", {"2", "2e", "2e-", "2e-1"}, {2, 0, 0, 0.2f}},
      {"de", "45,5", {"4", "45", "45,", "45,5"}, {4, 45, 45, 45.5f}},
      {"de", ",5", {",", ",5"}, {0, 0.5f}},
      // A text that cannot become a number still turns into "0" at once.
      {"C", "4x", {"4", "0"}, {4, 0}},
      {"C", "e", {"0"}, {0}},
      {"C", "-,", {"-", "0"}, {0, 0}},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    form->txtAngel->clear();
    const std::string keys = c.keys;
    for (size_t i = 0; i < keys.size(); ++i) {
      QTest::keyClicks(QApplication::focusWidget(), QString(QChar(keys[i])));
      EXPECT_EQ(form->txtAngel->text().toStdString(), c.shown[i]) << "after key " << i;
      renderer->Draw();
      EXPECT_FLOAT_EQ(Scene.SphereTable.Angle[0], c.stored[i]) << "after key " << i;
    }
  }
}

TEST_F(AngleTyping, LeavingTheBoxTurnsAnUnfinishedTextIntoZero) {
  for (const char* typed : {"-", "", "1e", "1e+"}) {
    SCOPED_TRACE(typed);
    form->txtAngel->setFocus(Qt::TabFocusReason);
    form->txtAngel->clear();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
    EXPECT_EQ(form->txtAngel->text().toStdString(), typed);
    form->VScroll4->setFocus(Qt::TabFocusReason);  // the user moves on
    EXPECT_EQ(form->txtAngel->text(), "0");
  }
  // A finished number stays when the box loses the focus.
  form->txtAngel->setFocus(Qt::TabFocusReason);
  form->txtAngel->clear();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-45"));
  form->VScroll4->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(form->txtAngel->text(), "-45");
  renderer->Draw();
  EXPECT_FLOAT_EQ(Scene.SphereTable.Angle[0], -45.0f);
}

}  // namespace
}  // namespace orvel::testing
