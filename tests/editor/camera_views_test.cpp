// The camera bars' snap rule and read-outs, the "Вид" items with their status texts,
// and the view's keys: Esc ends the editor, other keys do nothing.
#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

using CameraViews = MainFormFixture;

// A bar counts in tenths, so -5 reads "-0.5", while PrevCamX keeps the raw bar value. The step
// from -5 to -3 heads back towards 0, so the bar jumps to 0. The eye takes up the bar's value at
// the next Draw.
TEST_F(CameraViews, FirstMoveAwayStaysThenMovingBackSnapsToZero) {
  form->HScroll6->setValue(-5);
  EXPECT_EQ(form->HScroll6->value(), -5);
  EXPECT_EQ(form->Label18->text(), "-0.5");
  EXPECT_FLOAT_EQ(form->PrevCamX, -5);
  form->HScroll6->setValue(-3);
  EXPECT_EQ(form->HScroll6->value(), 0);
  EXPECT_EQ(form->Label18->text(), "0");
  EXPECT_FLOAT_EQ(form->PrevCamX, 0);
  renderer->Draw();
  EXPECT_FLOAT_EQ(renderer->EyeX, 0.0f);
}

// The bar is put at `from`, then asked for `to`; `result` is where it comes to rest.
struct SnapCase {
  const char* name;
  int from, to, result;
};

// Only a move towards 0 that stays on the same side snaps: -10 to -3 gives 0, but -5 to 3 crosses
// over and stays at 3.
TEST_F(CameraViews, SnapRuleCases) {
  const SnapCase cases[] = {
      {"away from 0 below", -5, -10, -10},
      {"back towards 0 below", -10, -3, 0},
      {"away from 0 above", 5, 10, 10},
      {"back towards 0 above", 10, 3, 0},
      {"crossing from below", -5, 3, 3},
      {"crossing from above", 5, -3, -3},
      {"onto 0", 5, 0, 0},
  };
  for (QScrollBar* bar : {form->HScroll6, form->HScroll7}) {
    for (const SnapCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Reach `from` without a snap: it is a move away from 0 once the bar was at 0.
      bar->setValue(0);
      bar->setValue(c.from);
      ASSERT_EQ(bar->value(), c.from);
      bar->setValue(c.to);
      EXPECT_EQ(bar->value(), c.result);
    }
  }
  // The last case leaves the bar at 0, so both the remembered value and the label must show 0.
  EXPECT_FLOAT_EQ(form->PrevCamY, form->HScroll7->value());
  EXPECT_EQ(form->Label19->text(), "0");
}

TEST_F(CameraViews, HScroll8OnlyUpdatesItsLabel) {
  form->HScroll8->setValue(55);
  EXPECT_EQ(form->Label20->text(), "5.5");
  form->HScroll8->setValue(50);  // no snap on the depth bar
  EXPECT_EQ(form->HScroll8->value(), 50);
  EXPECT_TRUE(log.Only("Camera.PanView").empty());
}

// The pan is the bar's value divided by 10, so 5 pans by 0.5. On the way back to 3, the snap sets
// the bar to 0 from within its own change handler, which runs the handler a second time. The outer
// run must then pan with the snapped 0 and not with 0.3.
TEST_F(CameraViews, TopViewPansAndSnaps) {
  form->mnuVTop->trigger();
  log.Clear();
  form->HScroll6->setValue(5);
  ASSERT_EQ(log.Only("Camera.PanView").size(), 1u);
  EXPECT_EQ(view.camera().panX, 0.5f);
  EXPECT_EQ(view.camera().panY, 0.0f);
  log.Clear();
  form->HScroll6->setValue(3);
  EXPECT_EQ(form->HScroll6->value(), 0);
  // The nested run pans with 0 and so does the outer one.
  EXPECT_EQ(log.Only("Camera.PanView"),
            (std::vector<std::string>{"Camera.PanView(0,0)", "Camera.PanView(0,0)"}));
}

// In perspective the bars reach the scene through the eye position, which Draw works out as a
// tenth of each bar: -20 gives -2 and 45 gives 4.5.
TEST_F(CameraViews, PerspectiveBarsMoveTheEyeButDoNotPan) {
  form->HScroll6->setValue(-20);
  form->HScroll7->setValue(45);
  EXPECT_TRUE(log.Only("Camera.PanView").empty());
  renderer->Draw();
  EXPECT_FLOAT_EQ(renderer->EyeX, -2.0f);
  EXPECT_FLOAT_EQ(renderer->EyeY, 4.5f);
}

// The item is a pointer to member, so the table can name menu actions without a form at hand.
struct ViewCase {
  QAction* frmMain::*item;
  int32_t view;
  const char* status;
};

// Perspective comes last so that its row is a real switch from another view and not the state the
// form starts in.
TEST_F(CameraViews, ViewItemsSwitchTheViewAndItsStatusText) {
  const ViewCase cases[] = {
      {&frmMain::mnuVTop, 2, "Вид: С верху"},
      {&frmMain::mnuVRight, 7, "Вид: С права"},
      {&frmMain::mnuVFront, 3, "Вид: С переди"},
      {&frmMain::mnuVLeft, 5, "Вид: С лева"},
      {&frmMain::mnuVBack, 6, "Вид: С зади"},
      {&frmMain::mnuVBottom, 4, "Вид: С низу"},
      {&frmMain::mnuVPerpsective, 0, "Вид: Перспектива"},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.status);
    ((*form).*c.item)->trigger();
    EXPECT_EQ(CurrentView, c.view);
    EXPECT_EQ(form->StatusPanelText(1), QString::fromUtf8(c.status));
    EXPECT_EQ(view.camera().viewMode, c.view);
  }
}

// Zeroing HScroll6 pans while HScroll7 still holds 20, which gives (0,2); zeroing HScroll7 then
// gives (0,0). Both belong to the front view, so they have to come before the switch.
TEST_F(CameraViews, PresetViewZeroesThePanBarsFirstWithTheOldViewInForce) {
  form->mnuVFront->trigger();
  form->HScroll6->setValue(0);
  form->HScroll6->setValue(-10);
  form->HScroll7->setValue(20);
  log.Clear();
  form->mnuVTop->trigger();
  EXPECT_EQ(form->HScroll6->value(), 0);
  EXPECT_EQ(form->HScroll7->value(), 0);
  EXPECT_EQ(form->Label18->text(), "0");
  EXPECT_EQ(form->Label19->text(), "0");
  // Both pans run before the switch: HScroll6 with the old y, then HScroll7.
  const auto pans = log.Only("Camera.PanView");
  ASSERT_EQ(pans.size(), 2u);
  EXPECT_EQ(pans[0], "Camera.PanView(0,2)");
  EXPECT_EQ(pans[1], "Camera.PanView(0,0)");
  const auto& lines = log.lines;
  const auto firstPan = std::find(lines.begin(), lines.end(), pans[0]);
  const auto reset = std::find(lines.begin(), lines.end(), "ResetView()");
  EXPECT_LT(firstPan - lines.begin(), reset - lines.begin());
}

// Unlike the preset views, perspective leaves the bars where the user put them.
TEST_F(CameraViews, PerspectiveKeepsTheBars) {
  form->HScroll6->setValue(-40);
  form->mnuVPerpsective->trigger();
  EXPECT_EQ(form->HScroll6->value(), -40);
  EXPECT_EQ(CurrentView, 0);
}

// The key goes straight to the view's event handler, so no shown window or focus is needed. 27 is
// the code of Esc.
TEST_F(CameraViews, EscInTheViewEndsTheProgram) {
  int16_t esc = 27;
  view.events->KeyDown(esc, 0);
  EXPECT_EQ(ended, 1);
}

// Codes 37 to 40 are the arrows and 13 is Enter. Comparing the whole scene record catches a key
// that moves or edits an object.
TEST_F(CameraViews, ArrowsAndOtherKeysDoNothing) {
  const SceneRecord before = Scene;
  for (int16_t key : {37, 38, 39, 40, 13, 32, 65, 113}) {
    int16_t k = key;
    view.events->KeyDown(k, 1);
  }
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Scene, before);
  EXPECT_EQ(CurrentView, 0);
  EXPECT_EQ(form->StatusPanelText(1), "Вид: Перспектива");
}

}  // namespace
}  // namespace orvel::testing
