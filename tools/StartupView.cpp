// The start-up picture of the editor's view, drawn offscreen.
#include "tools/StartupView.h"

#include <GL/gl.h>

#include "render/CXXX.h"
#include "render/DesignPanel.h"

namespace orvel::tool {

// The main window's forwarding of the view's events to the renderer, but for the grid: only
// the frame after the start-up one reaches the picture, and the grid keeps no GL state past
// its own drawing, so the start-up frame leaves it out. Its smoothed lines are the costliest
// part of that frame. The start-up frame runs every call of the editor's first frame, so
// the state it leaves is the editor's, but through an empty scissor box: no pixel is
// cleared or drawn.
class StartupView::Forward final : public LumenEvents {
 public:
  explicit Forward(CXXX& r) : r_(r) {}
  void Init() override { r_.Init(); }
  void InitGL() override {
    r_.InitGL();
    r_.m_Grids = false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
  }
  void Draw() override { r_.Draw(); }
  void KeyDown(int16_t& KeyCode, int16_t Shift) override { r_.KeyDown(KeyCode, Shift); }

 private:
  CXXX& r_;
};

StartupView::StartupView(int32_t width, int32_t height)
    : view_(width, height),
      panel_(std::make_unique<DesignPanel>()),
      renderer_(std::make_unique<CXXX>(view_, *panel_)),
      events_(std::make_unique<Forward>(*renderer_)) {
  view_.SetEvents(events_.get());
}

StartupView::~StartupView() { view_.SetEvents(nullptr); }

void StartupView::SetEye(const std::array<int16_t, 3>& bars) {
  panel_->values[PanelBar::HScroll6] = bars[0];
  panel_->values[PanelBar::HScroll7] = bars[1];
  panel_->values[PanelBar::HScroll8] = bars[2];
}

Status StartupView::Draw(int32_t viewValue, bool grid) {
  if (Status st = Prepare(viewValue, grid); !st) return st;
  return view_.DrawFrame();
}

Status StartupView::Prepare(int32_t viewValue, bool grid) {
  view_.InitGraphics();
  if (!view_.LastError().empty()) return Status::Fail(view_.LastError());

  // The first frame runs the view's set-up, as the editor's first frame does.
  if (Status st = view_.DrawFrame(); !st) return st;
  if (!view_.MakeCurrent()) return Status::Fail("the view's GL context is gone");
  glDisable(GL_SCISSOR_TEST);
  if (background_) view_.SetBackColor(*background_);

  if (viewValue != 0) {
    // The menu items of the preset views put both panning bars to 0 first.
    panel_->values[PanelBar::HScroll6] = 0;
    renderer_->Pan();
    panel_->values[PanelBar::HScroll7] = 0;
    renderer_->Pan();
    renderer_->ViewS(viewValue);
  }
  renderer_->m_Grids = grid;
  return Status::Ok();
}

}  // namespace orvel::tool
