// The screensaver's renderer driven one angle at a time.
#include "tools/TurntableView.h"

#include "render/Model.h"
#include "saver/CXXX.h"
#include "saver/mConstants.h"
#include "scene/SharedState.h"

namespace orvel::tool {

namespace spin = saver::mConstants;

// The screensaver window's forwarding of the view's events, and the model drawn after
// the objects, turned as they are.
class TurntableView::Forward final : public LumenEvents {
 public:
  Forward(saver::CXXX& r, Canvas& canvas) : r_(r), canvas_(canvas) {}
  void Init() override { r_.Init(); }
  void InitGL() override { r_.InitGL(); }
  void Draw() override {
    r_.Draw();
    if (ModelLoaded != kTrue) return;
    canvas_.PushMatrix();
    r_.TurnBySpin();
    if (ModelIsMesh) {
      canvas_.DrawMesh(ModelMesh, ModelGeneration);
    } else {
      if (!prepared_ || generation_ != ModelGeneration) {
        groups_ = GroupModelRows(ModelRows, ModelCount);
        generation_ = ModelGeneration;
        prepared_ = true;
      }
      canvas_.DrawModelGroups(groups_, generation_);
    }
    canvas_.PopMatrix();
  }
  void KeyDown(int16_t&, int16_t) override {}

 private:
  saver::CXXX& r_;
  Canvas& canvas_;
  ModelGroups groups_;
  uint64_t generation_ = 0;
  bool prepared_ = false;
};

TurntableView::TurntableView(int32_t width, int32_t height)
    : view_(width, height),
      renderer_(std::make_unique<saver::CXXX>(view_)),
      events_(std::make_unique<Forward>(*renderer_, view_.FrameCanvas())) {
  renderer_->DrawCredit = false;
  view_.SetEvents(events_.get());
}

TurntableView::~TurntableView() { view_.SetEvents(nullptr); }

Status TurntableView::Prepare(int32_t viewValue, const std::array<float, 3>& axes) {
  spin::SpinX = axes[0], spin::SpinY = axes[1], spin::SpinZ = axes[2];
  spin::SpinSpeed = 0;  // the angle is set for each frame, never stepped
  spin::SpinAngle = 0;
  view_.InitGraphics();
  if (!view_.LastError().empty()) return Status::Fail(view_.LastError());
  if (Status st = view_.DrawFrame(); !st) return st;

  LumenCamera& cam = view_.Camera();
  if (viewValue == 0) {
    view_.SetPerspective(true);
  } else if (viewValue >= 2 && viewValue <= 7) {
    // The preset views as the editor's "Вид" menu sets them up.
    view_.ResetView();
    view_.SetPerspective(false);
    if (viewValue == 2 || viewValue == 4) cam.SetViewPoint(0, -40, 0);
    if (viewValue == 3 || viewValue == 6) cam.SetViewPoint(0, 0, 10);
    if (viewValue == 5 || viewValue == 7) cam.SetViewPoint(-10, 0, 0);
    cam.ViewMode(viewValue);
  }
  return Status::Ok();
}

void TurntableView::SetAngle(float degrees) { spin::SpinAngle = degrees; }

void TurntableView::SetCentre(const std::array<double, 3>& centre) {
  renderer_->SpinCentre = centre;
}

}  // namespace orvel::tool
