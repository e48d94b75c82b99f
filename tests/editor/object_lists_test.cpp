// The object lists, the edge spinners and the focus highlights of the tool panel.
#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

using ObjectLists = MainFormFixture;

// Slot 3 is left free, so the walk through the table ends there and the cube in slot 4 stays out
// of the list. A rebuilt list has no item chosen: its index is -1 until a pick.
TEST_F(ObjectLists, ListStopsAtTheFirstGap) {
  for (int i : {0, 1, 2, 4}) Scene.CubeTable.Size[i] = 1.0f;
  ChooseKind(2);
  EXPECT_EQ(NumberItems(), (QStringList{"0", "1", "2"}));
  EXPECT_EQ(CurrentKind, kCube);
  EXPECT_EQ(form->ComboNumber->currentIndex(), -1);
}

TEST_F(ObjectLists, RebuildSwitchesAnimationOffAndOn) {
  Scene.ConeTable.BaseRadius[0] = 1.0f;
  ChooseKind(1);
  // A rebuild turns animation off and then on again; a pick sends just the second call, hence the
  // cleared log between them.
  EXPECT_EQ(log.Only("SetAnimate"),
            (std::vector<std::string>{"SetAnimate(false)", "SetAnimate(true)"}));
  log.Clear();
  Pick(0);
  EXPECT_EQ(log.Only("SetAnimate"), (std::vector<std::string>{"SetAnimate(true)"}));
}

TEST_F(ObjectLists, EmptyKindLeavesTheListEmptyAndTheKind) {
  Scene.TetrahedronTable.Size[0] = 1.0f;
  ChooseKind(5);
  EXPECT_EQ(CurrentKind, kTetrahedron);
  ChooseKind(0);  // no sphere exists
  EXPECT_TRUE(NumberItems().isEmpty());
  EXPECT_EQ(CurrentKind, kTetrahedron);
  // A rebuild that finds no object must still end with animation on; returning early after
  // SetAnimate(false) would fail here.
  EXPECT_EQ(log.Only("SetAnimate").back(), "SetAnimate(true)");
}

TEST_F(ObjectLists, NoItemChosenClearsTheNumbersOnly) {
  Scene.SphereTable.Radius[0] = 1.0f;
  ChooseKind(0);
  ASSERT_EQ(NumberItems().size(), 1);
  form->ComboTupe->setCurrentIndex(-1);
  // Setting the index alone rebuilds nothing, so the handler is called directly.
  form->ComboTupe_LostFocus();
  EXPECT_TRUE(NumberItems().isEmpty());
  EXPECT_EQ(CurrentKind, kSphere);
}

// item is a position in the type list, while kind is the value CurrentKind must take. fill is a
// plain function pointer, so its lambdas can capture nothing and get the scene as an argument.
struct ListCase {
  const char* name;
  int item;
  int32_t kind;
  void (*fill)(SceneRecord&);
  QStringList items;
};

TEST_F(ObjectLists, EachItemListsItsKindByItsTestField) {
  const ListCase cases[] = {
      {"icosahedra",
       4,
       kIcosahedron,
       [](SceneRecord& s) { s.IcosahedronTable.Size[0] = s.IcosahedronTable.Size[1] = 1; },
       {"0", "1"}},
      {"tetrahedra",
       5,
       kTetrahedron,
       [](SceneRecord& s) { s.TetrahedronTable.Size[0] = 1; },
       {"0"}},
      {"cylinders",
       3,
       kCylinder,
       [](SceneRecord& s) { s.CylinderTable.BaseRadius[0] = s.CylinderTable.BaseRadius[1] = 2; },
       {"0", "1"}},
      {"texts by Height", 6, kText, [](SceneRecord& s) { s.TextTable.Height[0] = 0.5f; }, {"0"}},
      // A torus with Sides 0 ends the list although Rings marks it as drawn.
      {"torus Sides 0",
       7,
       kTorus,
       [](SceneRecord& s) {
         // Slots 0 and 2 have Sides 3 and slot 1 has 0: the list ends before slot 1 and never
         // reaches slot 2.
         s.TorusTable.Sides[0] = 3, s.TorusTable.Rings[0] = 4;
         s.TorusTable.Sides[1] = 0, s.TorusTable.Rings[1] = 4;
         s.TorusTable.Sides[2] = 3, s.TorusTable.Rings[2] = 4;
       },
       {"0"}},
      // A torus with Rings 0 is listed while its Sides is not 0.
      {"torus Rings 0",
       7,
       kTorus,
       [](SceneRecord& s) {
         s.TorusTable.Sides[0] = 3, s.TorusTable.Rings[0] = 0;
         s.TorusTable.Sides[1] = 3, s.TorusTable.Rings[1] = 4;
       },
       {"0", "1"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The two torus rows share a table: without the reset, slot 2 of the first would survive and
    // the second would list 0, 1 and 2.
    ResetSharedState();
    c.fill(Scene);
    ChooseKind(c.item);
    EXPECT_EQ(NumberItems(), c.items);
    EXPECT_EQ(CurrentKind, c.kind);
  }
}

// With no free slot to stop at, the list has to end with the table: 51 items, numbered 0 to 50.
TEST_F(ObjectLists, AFullTableListsFiftyOneSlots) {
  for (int i = 0; i < kSlots; ++i) Scene.SphereTable.Radius[i] = 1.0f;
  ChooseKind(0);
  ASSERT_EQ(form->ComboNumber->count(), 51);
  EXPECT_EQ(form->ComboNumber->itemText(50), "50");
  Pick(50);
  EXPECT_EQ(CurrentSlot, 50);
}

TEST_F(ObjectLists, ClickWithoutSelectionChangesNothing) {
  Scene.SphereTable.Radius[0] = 1.0f;
  Scene.SphereTable.Radius[1] = 2.0f;
  Select(0, 1);
  form->VScroll1->setValue(42);
  log.Clear();
  form->ClearLists();
  EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
  EXPECT_EQ(form->ComboNumber->currentIndex(), -1);
  EXPECT_EQ(form->ComboNumber->count(), 2);  // the items stay
  EXPECT_EQ(CurrentSlot, 1);
  EXPECT_EQ(CurrentKind, kSphere);
  EXPECT_EQ(form->VScroll1->value(), 42);
  EXPECT_TRUE(log.Only("SetAnimate").empty());
}

TEST_F(ObjectLists, AChosenKindTakesEffectOnlyWhenTheListLosesTheFocus) {
  Scene.SphereTable.Radius[0] = 1.0f;
  form->ComboTupe->setCurrentIndex(0);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_TRUE(NumberItems().isEmpty());
  // sendEvent delivers the event before it returns, so the result can be checked at once, without
  // an event loop.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(form->ComboTupe, &out);
  EXPECT_EQ(CurrentKind, kSphere);
  EXPECT_EQ(NumberItems(), QStringList{"0"});
}

TEST_F(ObjectLists, OpeningTheDropDownIsNoLossOfFocus) {
  Scene.SphereTable.Radius[0] = 1.0f;
  form->ComboTupe->setCurrentIndex(0);
  // The list's own drop-down takes the focus with this reason, at a moment when the user has not
  // chosen yet.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(form->ComboTupe, &popup);
  EXPECT_EQ(CurrentKind, 0);
}

// A choice the user makes in the number list (here with the arrow key) is its click.
TEST_F(ObjectLists, UserChoiceInTheNumberListPicksTheObject) {
  Scene.ConeTable.BaseRadius[0] = 1.0f;
  Scene.ConeTable.BaseRadius[1] = 2.5f;
  Scene.ConeTable.X[1] = 3.0f;
  ChooseKind(1);
  ASSERT_EQ(form->ComboNumber->currentIndex(), -1);
  log.Clear();
  QTest::keyClick(form->ComboNumber, Qt::Key_Down);
  EXPECT_EQ(CurrentSlot, 0);
  QTest::keyClick(form->ComboNumber, Qt::Key_Down);
  EXPECT_EQ(CurrentSlot, 1);
  // BaseRadius 2.5 shows in hundredths as 250. X shows in tenths around a middle of 150: 150 + 10
  // * 3 = 180.
  EXPECT_EQ(form->HScrollR->value(), 250);
  EXPECT_EQ(form->VScroll1->value(), 180);
  EXPECT_FALSE(form->StoreHeldBack());
  EXPECT_FALSE(log.Only("SetAnimate(true)").empty());
}

struct SpinnerCase {
  int value;
  const char* text;
  int32_t count;
};

// The bars run against the counts: count = 100 - value, so 84 gives 16 and 83 gives 17. VScroll7
// drives Text1 and Slices, VScroll8 drives Text2 and Stacks.
TEST_F(ObjectLists, SpinnersSetTheEdgeCounts) {
  const SpinnerCase cases[] = {{100, "0", 0}, {0, "100", 100}, {84, "16", 16}, {83, "17", 17}};
  for (const SpinnerCase& c : cases) {
    SCOPED_TRACE(c.value);
    // A bar set to the value it already has emits no change signal, so it is moved away first: to
    // 84, or to 85 when the case itself is 84.
    form->VScroll7->setValue(c.value == 84 ? 85 : 84);
    form->VScroll7->setValue(c.value);
    EXPECT_EQ(form->Text1->text(), c.text);
    EXPECT_EQ(Slices, c.count);
    form->VScroll8->setValue(c.value == 84 ? 85 : 84);
    form->VScroll8->setValue(c.value);
    EXPECT_EQ(form->Text2->text(), c.text);
    EXPECT_EQ(Stacks, c.count);
  }
  // The upper arrow (towards the minimum) raises the count.
  form->VScroll7->setValue(84);
  form->VScroll7->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Slices, 17);
  // Typing into the text box changes no count.
  form->Text1->setText("40");
  EXPECT_EQ(Slices, 17);
}

// Returns the number 1 to 7 of the one highlight shown, 0 for none and -1 for several; a third one
// keeps the -1, since that counts as true too. isHidden is asked because isVisible is false for
// the children of a window not yet shown.
int VisibleShape(frmMain& f) {
  QWidget* shapes[7] = {f.Shape1, f.Shape2, f.Shape3, f.Shape4, f.Shape5, f.Shape6, f.Shape7};
  int shown = 0;
  for (int i = 0; i < 7; ++i)
    if (!shapes[i]->isHidden()) shown = shown ? -1 : i + 1;
  return shown;
}

// Sends the event straight to the widget. The real focus does not move, so the control left behind
// gets no FocusOut unless the test sends one.
void Focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::MouseFocusReason) {
  QFocusEvent e(type, reason);
  QApplication::sendEvent(w, &e);
}

TEST_F(ObjectLists, FocusShowsTheHighlightOfItsFrame) {
  struct Case {
    QWidget* control;
    int shape;
  } cases[] = {
      {form->HScrollR, 1}, {form->HScroll1, 1},  {form->HScroll2, 1}, {form->HScroll9, 1},
      {form->HScroll3, 1}, {form->HScroll4, 1},  {form->HScroll5, 1}, {form->VScroll1, 2},
      {form->VScroll2, 2}, {form->VScroll3, 2},  {form->VScroll4, 3}, {form->VScroll5, 3},
      {form->VScroll6, 3}, {form->txt3dtext, 4}, {form->HScroll6, 5}, {form->HScroll7, 5},
      {form->HScroll8, 5}, {form->ComboTupe, 6}, {form->Text1, 7},    {form->Text2, 7},
      {form->VScroll7, 7}, {form->VScroll8, 7},
  };
  EXPECT_EQ(VisibleShape(*form), 0);
  // The highlights are not reset between controls: an old one left showing beside the new one
  // makes VisibleShape return -1.
  for (const Case& c : cases) {
    Focus(c.control, QEvent::FocusIn);
    EXPECT_EQ(VisibleShape(*form), c.shape) << c.control->metaObject()->className();
  }
}

TEST_F(ObjectLists, AngleTextAndNumberListKeepTheLastHighlight) {
  Focus(form->VScroll4, QEvent::FocusIn);
  Focus(form->txtAngel, QEvent::FocusIn);
  EXPECT_EQ(VisibleShape(*form), 3);
  Focus(form->ComboNumber, QEvent::FocusIn);
  EXPECT_EQ(VisibleShape(*form), 3);
  // Leaving the number list shows Shape6, then the next control shows its own.
  Focus(form->ComboNumber, QEvent::FocusOut);
  EXPECT_EQ(VisibleShape(*form), 6);
  Focus(form->txtAngel, QEvent::FocusIn);
  EXPECT_EQ(VisibleShape(*form), 6);
  Focus(form->ComboNumber, QEvent::FocusOut);
  Focus(form->VScroll1, QEvent::FocusIn);
  EXPECT_EQ(VisibleShape(*form), 2);
}

TEST_F(ObjectLists, WindowActivationIsNoFocusMove) {
  Focus(form->VScroll1, QEvent::FocusIn);
  Focus(form->HScroll6, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  EXPECT_EQ(VisibleShape(*form), 2);
}

TEST_F(ObjectLists, RealFocusMovesRaiseTheHandlers) {
  Scene.SphereTable.Radius[0] = 1.0f;
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  form->ComboTupe->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  // Widgets in an inactive window get no focus events from setFocus, so the rest would have
  // nothing to check.
  if (!form->ComboTupe->hasFocus()) GTEST_SKIP() << "no window activation on this platform";
  EXPECT_EQ(VisibleShape(*form), 6);
  form->ComboTupe->setCurrentIndex(0);
  form->ComboNumber->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(CurrentKind, kSphere);
  EXPECT_EQ(NumberItems(), QStringList{"0"});
  // The number list shows Shape6 as it loses the focus, then HScroll8 shows Shape5. FocusOut comes
  // before FocusIn, so 5 is what remains.
  form->HScroll8->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(VisibleShape(*form), 5);
}

}  // namespace
}  // namespace orvel::testing
