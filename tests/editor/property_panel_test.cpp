// The property panel: showing a picked object of every kind, the next frame's store by
// the renderer, clamping of values the bars cannot show, the reset order, and the
// hold-back of storing after a kind change.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "render/PanelBinding.h"
#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

using PropertyPanel = MainFormFixture;

// Common fields of a slot: position, scale, axis, angle.
template <class T>
void FillCommon(T& t, int slot) {
  // The positions lie off the panel's grid of tenths, so a store leaves a trace: 1.234 comes back
  // as 1.2, -2.56 as -2.6 and 14.99 as 15. A slot whose X is still 1.234 has not been written.
  t.X[slot] = 1.234f;
  t.Y[slot] = -2.56f;
  t.Z[slot] = 14.99f;
  t.ScaleX[slot] = 1.5f;
  t.ScaleY[slot] = 2.0f;
  t.ScaleZ[slot] = 0.25f;
  t.AxisX[slot] = 0.125f;  // 12.5 rounds to the even 12
  t.AxisY[slot] = 0.375f;  // 37.5 rounds to the even 38
  t.AxisZ[slot] = 1.0f;
  t.Angle[slot] = 12.5f;
  t.Wire[slot] = 1;
}

// What FillCommon's values become after one show and one store. A position bar holds 150 + 10 *
// value as a whole number, so X goes from 162.34 to 162 and back to 1.2. Scale and axis keep two
// decimals. The angle travels as text and is not tied to a bar's step.
template <class T>
void ExpectStoredCommon(const T& t, int slot) {
  EXPECT_FLOAT_EQ(t.X[slot], 1.2f);
  EXPECT_FLOAT_EQ(t.Y[slot], -2.6f);
  EXPECT_FLOAT_EQ(t.Z[slot], 15.0f);
  EXPECT_FLOAT_EQ(t.ScaleX[slot], 1.5f);
  EXPECT_FLOAT_EQ(t.ScaleY[slot], 2.0f);
  EXPECT_FLOAT_EQ(t.ScaleZ[slot], 0.25f);
  EXPECT_FLOAT_EQ(t.AxisX[slot], 0.12f);
  EXPECT_FLOAT_EQ(t.AxisY[slot], 0.38f);
  EXPECT_FLOAT_EQ(t.AxisZ[slot], 1.0f);
  EXPECT_FLOAT_EQ(t.Angle[slot], 12.5f);
}

// The loop over the table fills slots with `fill`, picks one, compares the bars and runs `check`
// after a frame. Both are plain function pointers, which works because the lambdas in the table
// capture nothing; whatever they need has to come in as an argument.
struct KindCase {
  const char* name;
  int item;  // type-list item, -1 for the box (no item)
  int32_t kind;
  void (*fill)(SceneRecord&, int slot);         // fills a listed object into the slot
  // In order: HScrollR, HScroll1, HScroll2 and HScroll9. The first three show hundredths, HScroll9
  // a whole count. Where a kind has no field for a bar, its row expects 100, or 4 for HScroll9.
  int R, r1, H, RI;                             // bars expected after the pick
  void (*check)(const SceneRecord&, int slot);  // fields after the next frame
};

// clang-format off
const KindCase kKinds[] = {
    {"sphere", 0, kSphere,
     [](SceneRecord& s, int i) { FillCommon(s.SphereTable, i), s.SphereTable.Radius[i] = 1.234f; },
     123, 100, 100, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.SphereTable, i);
       // 1.234 * 100 is 123.4; the bar takes 123 and the store gives back 1.23.
       EXPECT_FLOAT_EQ(s.SphereTable.Radius[i], 1.23f);
     }},
    {"cone", 1, kCone,
     [](SceneRecord& s, int i) {
       // The cone's height sits on HScroll1 (3.0 gives 300), where the cylinder has its top
       // radius; the cylinder's height is on HScroll2. What a bar means depends on the kind.
       FillCommon(s.ConeTable, i), s.ConeTable.BaseRadius[i] = 0.5f, s.ConeTable.Height[i] = 3.0f;
     },
     50, 300, 100, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.ConeTable, i);
       EXPECT_FLOAT_EQ(s.ConeTable.BaseRadius[i], 0.5f);
       EXPECT_FLOAT_EQ(s.ConeTable.Height[i], 3.0f);
     }},
    {"cube", 2, kCube,
     [](SceneRecord& s, int i) { FillCommon(s.CubeTable, i), s.CubeTable.Size[i] = 2.5f; },
     250, 100, 100, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.CubeTable, i);
       EXPECT_FLOAT_EQ(s.CubeTable.Size[i], 2.5f);
     }},
    {"box", -1, kBox,
     [](SceneRecord& s, int i) {
       FillCommon(s.BoxTable, i), s.BoxTable.Width[i] = 1.0f, s.BoxTable.Height[i] = 2.0f,
           s.BoxTable.Depth[i] = 3.0f;
     },
     100, 200, 300, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.BoxTable, i);
       EXPECT_FLOAT_EQ(s.BoxTable.Depth[i], 3.0f);
     }},
    {"cylinder", 3, kCylinder,
     [](SceneRecord& s, int i) {
       FillCommon(s.CylinderTable, i), s.CylinderTable.BaseRadius[i] = 0.75f,
           s.CylinderTable.TopRadius[i] = 0.25f, s.CylinderTable.Height[i] = 4.0f;
     },
     75, 25, 400, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.CylinderTable, i);
       EXPECT_FLOAT_EQ(s.CylinderTable.TopRadius[i], 0.25f);
       EXPECT_FLOAT_EQ(s.CylinderTable.Height[i], 4.0f);
     }},
    {"icosahedron", 4, kIcosahedron,
     [](SceneRecord& s, int i) { FillCommon(s.IcosahedronTable, i), s.IcosahedronTable.Size[i] = 0.5f; },
     50, 100, 100, 4,
     [](const SceneRecord& s, int i) { ExpectStoredCommon(s.IcosahedronTable, i); }},
    {"tetrahedron", 5, kTetrahedron,
     [](SceneRecord& s, int i) { FillCommon(s.TetrahedronTable, i), s.TetrahedronTable.Size[i] = 0.5f; },
     50, 100, 100, 4,
     [](const SceneRecord& s, int i) { ExpectStoredCommon(s.TetrahedronTable, i); }},
    {"text", 6, kText,
     [](SceneRecord& s, int i) {
       // A text has its height on HScroll2, so 0.8 is expected there as 80, while HScrollR and
       // HScroll1 are expected at 100.
       FillCommon(s.TextTable, i), s.TextTable.Height[i] = 0.8f, s.TextTable.Text[i] = "Привет";
     },
     100, 100, 80, 4,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.TextTable, i);
       EXPECT_FLOAT_EQ(s.TextTable.Height[i], 0.8f);
       EXPECT_EQ(s.TextTable.Text[i], "Привет");
     }},
    {"torus", 7, kTorus,
     [](SceneRecord& s, int i) {
       // Rings is a whole number and appears on HScroll9 as it is, 17. Sides is a float shown in
       // hundredths, so 2.5 becomes 250.
       FillCommon(s.TorusTable, i), s.TorusTable.InnerRadius[i] = 0.3f,
           s.TorusTable.OuterRadius[i] = 1.2f, s.TorusTable.Sides[i] = 2.5f,
           s.TorusTable.Rings[i] = 17;
     },
     30, 120, 250, 17,
     [](const SceneRecord& s, int i) {
       ExpectStoredCommon(s.TorusTable, i);
       EXPECT_FLOAT_EQ(s.TorusTable.OuterRadius[i], 1.2f);
       EXPECT_FLOAT_EQ(s.TorusTable.Sides[i], 2.5f);
       EXPECT_EQ(s.TorusTable.Rings[i], 17);
     }},
};
// clang-format on

TEST_F(PropertyPanel, ShowsEveryKindAndTheNextFrameStoresItSnapped) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    ResetSharedState();
    // Slots 0 to 2 are filled without a gap because the number list stops at the first free slot.
    // Picking the last one leaves slot 1 as a witness for the check further down.
    for (int i = 0; i < 3; ++i) c.fill(Scene, i);
    if (c.item >= 0) {
      Select(c.item, 2);
      EXPECT_EQ(NumberItems(), (QStringList{"0", "1", "2"}));
    } else {
      // A box has no entry in the type list, so the selection is set through the globals and the
      // panel has to be told to show it.
      CurrentKind = c.kind;
      CurrentSlot = 2;
      form->ShowObjectInPanel();
    }
    EXPECT_EQ(CurrentKind, c.kind);
    EXPECT_EQ(CurrentSlot, 2);
    // The positions as 150 + 10 * value, rounded: 162.34, 124.4 and 299.9 become 162, 124 and 300.
    EXPECT_EQ(form->VScroll1->value(), 162);
    EXPECT_EQ(form->VScroll2->value(), 124);
    EXPECT_EQ(form->VScroll3->value(), 300);
    EXPECT_EQ(form->HScrollR->value(), c.R);
    EXPECT_EQ(form->HScroll1->value(), c.r1);
    EXPECT_EQ(form->HScroll2->value(), c.H);
    EXPECT_EQ(form->HScroll9->value(), c.RI);
    EXPECT_EQ(form->HScroll3->value(), 150);
    EXPECT_EQ(form->HScroll4->value(), 200);
    EXPECT_EQ(form->HScroll5->value(), 25);
    EXPECT_EQ(form->VScroll4->value(), 12);
    EXPECT_EQ(form->VScroll5->value(), 38);
    EXPECT_EQ(form->VScroll6->value(), 100);
    EXPECT_EQ(form->txtAngel->text(), "12.5");
    // These six are enabled for every kind, even where the kind has no field for one, such as
    // HScroll1 with a sphere.
    for (QScrollBar* b : {form->HScrollR, form->HScroll1, form->HScroll2, form->HScroll3,
                          form->HScroll4, form->HScroll5})
      EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(form->txt3dtext->isEnabled());
    // The read-outs follow every bar set from code.
    EXPECT_EQ(form->Label3->text(), "162");
    EXPECT_EQ(form->Label15->text(), "1.5");
    EXPECT_EQ(form->Label12->text(), "0.12");

    // Storing is part of drawing: during this frame the panel's values go into the selected slot.
    renderer->Draw();
    c.check(Scene, 2);
    // Slot 1 was not touched.
    int changed = 0;
    // The comparison is exact on purpose, since a store would have turned X into 1.2. The kind is
    // known only at run time, so WithTable hands the matching table to a generic lambda.
    WithTable(Scene, c.kind, [&](auto& t) { changed = t.X[1] != 1.234f; });
    EXPECT_EQ(changed, 0);
    // The check mark follows Wire (1) except for a text.
    EXPECT_EQ(form->mnuESolid->isChecked(), true);
    if (c.item == 0) {
      // Written straight into the table, as the panel does not store Wire; the next frame takes
      // the check mark from it.
      Scene.SphereTable.Wire[2] = 2;
      renderer->Draw();
      EXPECT_FALSE(form->mnuESolid->isChecked());  // only 1 counts as wireframe
    }
  }
}

TEST_F(PropertyPanel, TextObjectShowsItsStringInTheDisabledBoxAndKeepsTheCheckMark) {
  Scene.TextTable.Height[0] = 1.0f;
  Scene.TextTable.Text[0] = "Orvel 3D";
  Scene.TextTable.Wire[0] = 0;
  Select(6, 0);
  EXPECT_EQ(form->txt3dtext->text(), "Orvel 3D");
  EXPECT_FALSE(form->txt3dtext->isEnabled());
  // Set by hand after the pick and then left through three frames, so a refresh in any of them
  // would show.
  form->mnuESolid->setChecked(true);
  for (int i = 0; i < 3; ++i) renderer->Draw();
  EXPECT_EQ(Scene.TextTable.Text[0], "Orvel 3D");
  EXPECT_TRUE(form->mnuESolid->isChecked());  // not refreshed from a text's Wire 0
}

TEST_F(PropertyPanel, WireOfTwoShowsUnchecked) {
  Scene.CubeTable.Size[0] = 1.0f;
  Scene.CubeTable.Wire[0] = 2;
  Select(2, 0);
  renderer->Draw();
  EXPECT_FALSE(form->mnuESolid->isChecked());
  EXPECT_EQ(Scene.CubeTable.Wire[0], 2);  // the panel never writes Wire
}

// No frame is drawn, so this is about showing alone. X = 20 would be 150 + 200 = 350 and stops at
// 300; an axis of 31 would be 3100 and stops at 3000; NaN shows as 0. In C++ converting NaN or a
// float outside the integer's range is undefined, so the limits must be applied before the
// conversion, not after it.
TEST_F(PropertyPanel, ValuesBeyondABarsRangeShowAtItsNearestEnd) {
  Scene.TorusTable.Sides[0] = 1.0f;
  Scene.TorusTable.Rings[0] = 500;
  Scene.TorusTable.X[0] = 20.0f;
  Scene.TorusTable.Y[0] = -1e30f;
  Scene.TorusTable.Z[0] = std::numeric_limits<float>::quiet_NaN();
  Scene.TorusTable.InnerRadius[0] = -3.0f;
  Scene.TorusTable.OuterRadius[0] = 400.0f;  // 40000 is beyond a 16-bit value too
  Scene.TorusTable.AxisX[0] = 31.0f;
  Scene.TorusTable.ScaleX[0] = std::numeric_limits<float>::infinity();
  Select(7, 0);
  EXPECT_EQ(form->VScroll1->value(), 300);
  EXPECT_EQ(form->VScroll2->value(), 0);
  EXPECT_EQ(form->VScroll3->value(), 0);
  EXPECT_EQ(form->HScrollR->value(), 0);
  EXPECT_EQ(form->HScroll1->value(), 1200);
  EXPECT_EQ(form->HScroll9->value(), 100);
  EXPECT_EQ(form->VScroll4->value(), 3000);
  EXPECT_EQ(form->HScroll3->value(), 1200);
}

TEST_F(PropertyPanel, ResetRunsInItsOrderAndLeavesHScroll9AndTheText) {
  // Move every bar away from its reset value so each set raises its change event.
  for (QScrollBar* b : {form->VScroll1, form->VScroll2, form->VScroll3, form->VScroll4,
                        form->VScroll5, form->VScroll6, form->HScroll1, form->HScroll2,
                        form->HScroll3, form->HScroll4, form->HScroll5, form->HScrollR})
    b->setValue(7);
  // Disabled so that the reset's enabling can be seen at the end. HScroll9 is disabled too, but
  // has to stay that way.
  for (QScrollBar* b : {form->HScroll1, form->HScroll2, form->HScrollR}) b->setEnabled(false);
  form->HScroll9->setValue(9);
  form->HScroll9->setEnabled(false);
  // The box must start enabled: Qt sends EnabledChange when the state really changes, so a box
  // already disabled would leave no entry in the order.
  form->txt3dtext->setEnabled(true);
  form->txt3dtext->setText("keep");
  // Any text but the reset's "0" will do, since setText with an equal text emits no textChanged.
  form->txtAngel->setText("5");

  QStringList order;
  const std::pair<QScrollBar*, const char*> bars[] = {
      {form->VScroll1, "VScroll1"}, {form->VScroll2, "VScroll2"}, {form->VScroll3, "VScroll3"},
      {form->VScroll4, "VScroll4"}, {form->VScroll5, "VScroll5"}, {form->VScroll6, "VScroll6"},
      {form->HScroll1, "HScroll1"}, {form->HScroll2, "HScroll2"}, {form->HScroll3, "HScroll3"},
      {form->HScroll4, "HScroll4"}, {form->HScroll5, "HScroll5"}, {form->HScrollR, "HScrollR"},
      {form->HScroll9, "HScroll9"}};
  // Connected after the bars were moved, so the setup's own changes stay out of the list. HScroll9
  // is watched as well, to prove that the reset leaves it alone.
  for (const auto& [bar, name] : bars) {
    const QString n = QString::fromUtf8(name);
    QObject::connect(bar, &QScrollBar::valueChanged, [&order, n] { order << n; });
  }
  QObject::connect(form->txtAngel, &QLineEdit::textChanged, [&order] { order << "txtAngel"; });
  // A widget has no signal for being enabled or disabled, hence the event filter. setEnabled
  // delivers the event at once instead of queueing it, so its entry lands in true order among the
  // value changes. Returning false lets the box handle the event as usual.
  struct EnableSpy : QObject {
    QStringList* order;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::EnabledChange) *order << (o->objectName() + "-enabled");
      return false;
    }
  } spy;
  spy.order = &order;
  // The spy builds its entry from the object name, so the name has to be set before the reset
  // runs.
  form->txt3dtext->setObjectName("txt3dtext");
  form->txt3dtext->installEventFilter(&spy);

  // Kind 0 selects no object, so the call comes down to the reset.
  CurrentKind = 0;
  form->ShowObjectInPanel();
  // The whole sequence is compared, so a reordered reset fails here even when it ends in the same
  // state, and so does one that changes a control twice.
  EXPECT_EQ(order, (QStringList{"VScroll1", "txt3dtext-enabled", "VScroll2", "VScroll3", "VScroll4",
                                "VScroll5", "VScroll6", "HScroll1", "HScroll2", "HScroll3",
                                "HScroll4", "HScroll5", "HScrollR", "txtAngel"}));
  EXPECT_FALSE(form->txt3dtext->isEnabled());
  EXPECT_EQ(form->txt3dtext->text(), "keep");
  EXPECT_EQ(form->HScroll9->value(), 9);
  EXPECT_FALSE(form->HScroll9->isEnabled());
  for (QScrollBar* b : {form->HScroll1, form->HScroll2, form->HScrollR})
    EXPECT_TRUE(b->isEnabled());
  // This bar resets to 1, not to 0, which its label reads as 1 / 100 = 0.01.
  EXPECT_EQ(form->VScroll4->value(), 1);
  EXPECT_EQ(form->Label12->text(), "0.01");
  EXPECT_EQ(form->txtAngel->text(), "0");
}

// The sphere is in use but not picked, so a frame has to leave the record equal to its copy and
// the check mark as it was set by hand.
TEST_F(PropertyPanel, NothingSelectedStoresNothing) {
  Scene.SphereTable.Radius[0] = 2.0f;
  const SceneRecord before = Scene;
  form->mnuESolid->setChecked(false);
  renderer->Draw();
  EXPECT_EQ(Scene, before);
  EXPECT_FALSE(form->mnuESolid->isChecked());
}

// Without the hold-back, a frame after the kind change could write the sphere's bars into the
// cube: its X of -4 would become 3 and its Size of 1.5 would become 2.
TEST_F(PropertyPanel, KindChangeHoldsStoringBackUntilThePick) {
  Scene.SphereTable.Radius[0] = 2.0f;
  Scene.SphereTable.X[0] = 3.0f;
  Scene.CubeTable.Size[0] = 1.5f;
  Scene.CubeTable.X[0] = -4.0f;
  Select(0, 0);
  renderer->Draw();
  EXPECT_FLOAT_EQ(Scene.SphereTable.X[0], 3.0f);

  ChooseKind(2);  // "куб": the kind changes, the panel still shows the sphere
  EXPECT_EQ(CurrentKind, kCube);
  EXPECT_TRUE(form->StoreHeldBack());
  const SceneRecord held = Scene;
  // Several frames, because the hold has to last until the pick and not just for the next frame.
  for (int i = 0; i < 3; ++i) renderer->Draw();
  EXPECT_EQ(Scene, held);  // neither the cube nor the sphere was written

  Pick(0);
  EXPECT_FALSE(form->StoreHeldBack());
  // The cube's X of -4 is 150 - 40 = 110 on the bar, so the panel has left the sphere, which stood
  // at 180.
  EXPECT_EQ(form->VScroll1->value(), 110);
  renderer->Draw();
  EXPECT_FLOAT_EQ(Scene.CubeTable.X[0], -4.0f);
  EXPECT_FLOAT_EQ(Scene.CubeTable.Size[0], 1.5f);
}

// The kind list left on the kind of the object the panel shows holds nothing back: its
// edits are stored, also after a detour through another kind.
TEST_F(PropertyPanel, TheSameKindKeepsStoringTheShownObject) {
  Scene.SphereTable.Radius[0] = 2.0f;
  Scene.SphereTable.X[0] = 3.0f;
  Scene.CubeTable.Size[0] = 1.5f;
  Select(0, 0);
  renderer->Draw();
  // The first run chooses the sphere's item again, the second goes by way of the cube. Neither
  // makes a pick, so the panel shows the sphere throughout.
  for (const std::vector<int>& kinds : {std::vector<int>{0}, std::vector<int>{2, 0}}) {
    for (int k : kinds) ChooseKind(k);
    EXPECT_EQ(CurrentKind, kSphere);
    EXPECT_FALSE(form->StoreHeldBack());
    const int before = form->VScroll1->value();
    // The new value must differ from the present one or the check below could not tell a store
    // from none: the first run moves the bar from 180 to 150 (X = 0), the second from 150 to 140
    // (X = -1).
    form->VScroll1->setValue(before == 150 ? 140 : 150);
    const float x = Scene.SphereTable.X[0];
    renderer->Draw();
    EXPECT_NE(Scene.SphereTable.X[0], x) << "the edit of the shown sphere was lost";
    EXPECT_FLOAT_EQ(Scene.CubeTable.Size[0], 1.5f);
  }
}

TEST_F(PropertyPanel, TheCreateCommandsEndTheHoldBack) {
  Scene.SphereTable.Radius[0] = 2.0f;
  ChooseKind(0);
  // Nothing has been picked here, so even the sphere's item holds storing back, unlike the same
  // choice with a sphere already on the panel. EndStoreHoldBack lifts the hold without a pick.
  EXPECT_TRUE(form->StoreHeldBack());
  form->EndStoreHoldBack();
  EXPECT_FALSE(form->StoreHeldBack());
}

TEST_F(PropertyPanel, ReadOutsUseTheUsersNumberFormat) {
  // The default locale applies to the whole process and has to be set before the bars move,
  // because the labels are written when they do.
  QLocale::setDefault(QLocale(QLocale::German));
  form->HScrollR->setValue(150);
  EXPECT_EQ(form->Label7->text(), "1,5");
  form->VScroll6->setValue(1);
  EXPECT_EQ(form->Label14->text(), "0,01");
  // HScroll6 counts in tenths, unlike the bars in hundredths above: -15 reads as -1,5.
  form->HScroll6->setValue(-15);
  EXPECT_EQ(form->Label18->text(), "-1,5");
  form->HScroll9->setValue(42);
  EXPECT_EQ(form->Label22->text(), "42");
  Scene.SphereTable.Radius[0] = 1.0f;
  Scene.SphereTable.Angle[0] = 12.5f;
  Select(0, 0);
  EXPECT_EQ(form->txtAngel->text(), "12,5");
  // The frame reads the angle back from the box's text. It has to use the same locale that wrote
  // "12,5"; a reader expecting a dot would not get 12.5.
  renderer->Draw();
  EXPECT_FLOAT_EQ(Scene.SphereTable.Angle[0], 12.5f);
}

struct AngleCase {
  const char* typed;
  const char* shown;
};

TEST_F(PropertyPanel, AngleTextThatIsNoNumberBecomesZero) {
  // An empty text can still become a number: it stays (and becomes "0" when the box
  // loses the focus, see angle_typing_test).
  const AngleCase cases[] = {{"abc", "0"},  {"", ""},         {"45", "45"}, {"-12.5", "-12.5"},
                             {"1e39", "0"}, {"1e38", "1e38"}, {"12,5", "0"}};
  // The angle has to fit a float: 1e39 is above the largest one, about 3.4e38, and becomes "0",
  // while 1e38 fits and keeps its spelling. "12,5" fails because the comma is not the decimal sign
  // here.
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // A known number first, so that setting the case, even the empty one, is a real change and
    // raises textChanged.
    form->txtAngel->setText("7");
    form->txtAngel->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(form->txtAngel->text(), c.shown);
  }
}

TEST_F(PropertyPanel, AngleTextWithACommaLocale) {
  QLocale::setDefault(QLocale(QLocale::German));
  form->txtAngel->setText("12,5");
  EXPECT_EQ(form->txtAngel->text(), "12,5");
  // In German the dot groups thousands, and "12.5" is no valid grouping, so it counts as no
  // number.
  form->txtAngel->setText("12.5");
  EXPECT_EQ(form->txtAngel->text(), "0");
}

// The in-use field is a bound field: its bar at 0 frees the slot, which hides the
// objects after it too; while the object stays selected, the bar brings it back.
TEST_F(PropertyPanel, SizeBarAtZeroFreesTheSlotUntilItMovesAgain) {
  for (int i = 0; i < 2; ++i) {
    Scene.SphereTable.Radius[i] = 1.0f + i;
    Scene.SphereTable.X[i] = 2.0f;
    Scene.SphereTable.ScaleX[i] = 1.5f;
  }
  Select(0, 0);
  renderer->Draw();
  EXPECT_EQ(log.Only("SolidSphere").size(), 2u);

  form->HScrollR->setValue(0);
  log.Clear();
  renderer->Draw();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_TRUE(log.Only("SolidSphere").empty());  // slot 1 vanishes with slot 0
  // Refills the number list from the scene, which now has its first free slot at 0.
  form->ComboTupe_LostFocus();
  EXPECT_EQ(form->ComboNumber->count(), 0);  // the list stops at the free slot

  // The selection still points at slot 0, so the frame stores 150 there as 1.5 and slot 1 is drawn
  // again. X and ScaleX must have come through the free spell unchanged.
  form->HScrollR->setValue(150);
  log.Clear();
  renderer->Draw();
  EXPECT_FLOAT_EQ(Scene.SphereTable.Radius[0], 1.5f);
  EXPECT_FLOAT_EQ(Scene.SphereTable.X[0], 2.0f);
  EXPECT_FLOAT_EQ(Scene.SphereTable.ScaleX[0], 1.5f);
  EXPECT_EQ(log.Only("SolidSphere").size(), 2u);
}

TEST_F(PropertyPanel, RingsBarAtZeroFreesATorus) {
  Scene.TorusTable.Sides[0] = 3.0f;
  Scene.TorusTable.Rings[0] = 8;
  Scene.TorusTable.InnerRadius[0] = 0.5f;
  Select(7, 0);
  // A torus is in use by its Rings, the count on HScroll9, so it disappears although its radius
  // and Sides are still above zero.
  form->HScroll9->setValue(0);
  log.Clear();
  renderer->Draw();
  EXPECT_EQ(Scene.TorusTable.Rings[0], 0);
  EXPECT_TRUE(log.Only("SolidTorus").empty() && log.Only("WireTorus").empty());
  form->HScroll9->setValue(8);
  log.Clear();
  renderer->Draw();
  EXPECT_EQ(log.Only("SolidTorus").size() + log.Only("WireTorus").size(), 1u);
}

// Walks the binding table: every bound field of every kind holds a value on the panel's
// grid, distinct per row; showing the object and storing it on the next frame gives back
// the same table, and each row's control shows its field.
TEST_F(PropertyPanel, ShowThenStoreIsTheIdentityForEveryKindAndControl) {
  // Relies on the kind constants running without gaps from kSphere to kTorus; a kind numbered
  // outside that span would be skipped.
  for (int32_t kind = kSphere; kind <= kTorus; ++kind) {
    SCOPED_TRACE(kind);
    ResetSharedState();
    // Selected through the globals below, so the lower slots need not be filled as they would be
    // for a pick from the number list.
    const int slot = 3;
    std::vector<std::pair<PanelBar, int>> shown;
    WithTable(Scene, kind, [&](auto& t) {
      using T = std::decay_t<decltype(t)>;
      int row = 0;
      for (const Binding<T>& b : kPanelBindings<T>) {
        ++row;
        // Rows 1, 2 and 3 give 57, 94 and 131. With a value of its own for each row, two bindings
        // that swap their bars cannot pass unnoticed.
        const int value = 20 + 37 * row;  // within every bar's range
        // The field starts as what its bar stands for, so 57 is -9.3 as a Position and 0.57 as
        // Hundredths. Being on the grid already, it can be compared exactly at the end, without a
        // float tolerance.
        switch (b.mapping) {
          case Mapping::Position:
          case Mapping::Hundredths:
            (t.*b.single)[slot] = StoredSingle(b.mapping, static_cast<int16_t>(value));
            shown.emplace_back(b.bar, value);
            break;
          case Mapping::Count:
            (t.*b.whole)[slot] = value % 100;
            // The remainder keeps the count within HScroll9's limit of 100. It first becomes 0,
            // which would free a torus, at row 40 (1500).
            shown.emplace_back(b.bar, value % 100);
            break;
          // Halves are exact in a float, so the angle loses nothing on its way through the text
          // box.
          case Mapping::AngleText: (t.*b.single)[slot] = 12.5f + row; break;
          case Mapping::String: (t.*b.text)[slot] = "Слово"; break;
        }
      }
      // Fields the panel does not bind stay as they are.
      if constexpr (requires { t.Red; }) t.Red[slot] = 0.5f;
      t.Wire[slot] = 1;
    });
    const SceneRecord before = Scene;
    CurrentKind = kind;
    CurrentSlot = slot;
    form->ShowObjectInPanel();
    for (const auto& [bar, value] : shown)
      EXPECT_EQ(form->Value(bar), value) << static_cast<int>(bar);
    renderer->Draw();
    EXPECT_TRUE(Scene == before);
  }
}

}  // namespace
}  // namespace orvel::testing
