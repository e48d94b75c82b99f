// The editor's picture and animation export.
#include "editor/PictureExport.h"

#include <GL/gl.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QProgressDialog>
#include <cmath>

#include "editor/FileMessages.h"
#include "editor/Platform.h"
#include "editor/frmMain.h"
#include "export/AnimationFile.h"
#include "export/Framing.h"
#include "export/Picture.h"
#include "export/PictureFile.h"
#include "render/LumenCore.h"
#include "render/PanelBinding.h"
#include "scene/AtomicWrite.h"

namespace orvel {
namespace {

const QString kPictureFilter = QStringLiteral("PNG|*.png|JPEG|*.jpg|JPEG|*.jpeg|BMP|*.bmp");
const QString kAnimationFilter = QStringLiteral("WebP|*.webp|GIF|*.gif|MP4|*.mp4|WebM|*.webm");

PictureOptions OptionsOf(const PictureChoice& c, const Lumen& shown) {
  PictureOptions o;
  o.width = c.width, o.height = c.height;
  o.supersample = c.supersample;
  o.transparent = c.transparent;
  o.scale = PictureScale(c.width, c.height, shown.ViewWidth(), shown.ViewHeight());
  return o;
}

// The export dialog, shown modally; nothing when cancelled.
std::optional<AnimationChoice> AskChoice(frmMain& form, Lumen& view, bool animation) {
  frmExportPicture dialog(&form, view.ViewWidth(), view.ViewHeight(), animation);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Animation();
}

// The save dialog with `filter`; the chosen name, or nothing when cancelled.
std::optional<QString> AskName(frmMain& form, const QString& filter) {
  auto& dlg = form.CommonDialog1;
  const QString previous = dlg.Filter;
  dlg.Filter = filter;
  dlg.FileName.clear();
  const bool chosen = dlg.ShowSave();
  dlg.Filter = previous;
  if (!chosen) return std::nullopt;
  return dlg.FileName;
}

// The on-screen views' context let go of, so the offscreen one can be made current (one
// window system API's context at a time in a thread).
void ReleaseShownContext() {
  if (QOpenGLContext* c = QOpenGLContext::currentContext()) c->doneCurrent();
}

void TellFailure(frmMain& form, const QString& file, const Fault& fault) {
  FileErrorBox(form.Host(), &form, SaveFailedText(file, fault));
}

}  // namespace

class OffscreenEditorView::Forward final : public LumenEvents {
 public:
  Forward(CXXX& r) : r_(r) {}
  void Init() override { r_.Init(); }
  void InitGL() override { r_.InitGL(); }
  void Draw() override { r_.Draw(); }
  void KeyDown(int16_t&, int16_t) override {}

 private:
  CXXX& r_;
};

OffscreenEditorView::OffscreenEditorView(Lumen& shown, const CXXX& shownRenderer,
                                         const MainPanel& panel)
    : shown_(shown),
      shownRenderer_(shownRenderer),
      view_(std::make_unique<LumenOffscreen>(64, 48)) {
  // The panel's values as they stand, and no store into the scene from this renderer.
  for (const BarDesign& d : kBarDesign) panel_.values[d.bar] = panel.Value(d.bar);
  panel_.heldBack = true;
  renderer_ = std::make_unique<CXXX>(*view_, panel_);
  events_ = std::make_unique<Forward>(*renderer_);
  view_->SetEvents(events_.get());
}

OffscreenEditorView::~OffscreenEditorView() {
  ReleaseShownContext();
  view_->SetEvents(nullptr);
  renderer_.reset();
  view_.reset();  // frees its framebuffer with its own context current, then lets go
  // The shown view's context is current again for whatever draws next.
  shown_.MakeCurrent();
}

Status OffscreenEditorView::Prepare(const PictureChoice& c, Turn* turn) {
  // The shown view's background as its context clears it.
  GLfloat clear[4] = {0.3f, 0.3f, 0.3f, 1};
  if (shown_.MakeCurrent()) glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  ReleaseShownContext();

  view_->InitGraphics();
  if (!view_->LastError().empty())
    return Status::Fail(Fault::Of(FaultKind::kGraphics).Detail(view_->LastError()));
  if (Status st = view_->DrawFrame(); !st) return st;

  if (const auto* core = dynamic_cast<const LumenCore*>(&shown_)) view_->CopyViewFrom(*core);
  renderer_->OrthoExtents = shownRenderer_.OrthoExtents;
  renderer_->OutlineSelection = false;
  if (!view_->MakeCurrent())
    return Status::Fail(
        Fault::Of(FaultKind::kGraphics).Detail("cannot make the OpenGL context current"));
  glClearColor(clear[0], clear[1], clear[2], 1);
  renderer_->m_Grids = c.grid;
  if (c.fit) {
    // Framed on the objects and the model (the grid does not count); a turn spins about
    // the scene's centre and is framed whole.
    FramingTurn framing;
    Status st = Status::Ok();
    if (turn) {
      auto centre = SceneCentre(*view_);
      st = centre ? Status::Ok() : Status::Fail(centre.fault());
      if (st) {
        turn->spin.centre = centre.value();
        framing.frames = turn->frames;
        framing.pose = [&](int32_t k) {
          CXXX::Spin at = turn->spin;
          at.angle = TurnAngle(k, turn->frames);
          renderer_->SpinAll = at;
        };
      }
    }
    if (st) st = FitPicture(*view_, c.width, c.height, framing);
    renderer_->SpinAll.reset();
    if (!st) {
      view_->DoneCurrent();
      return st;
    }
  }
  view_->DoneCurrent();
  return Status::Ok();
}

Result<RgbaImage> OffscreenEditorView::Draw(const PictureChoice& c,
                                            std::optional<CXXX::Spin> spin) {
  renderer_->SpinAll = spin;
  ReleaseShownContext();
  auto picture = DrawPicture(*view_, OptionsOf(c, shown_));
  view_->DoneCurrent();
  return picture;
}

void ExportPictureCommand(frmMain& form, CXXX& renderer, Lumen& view) {
  const auto choice = AskChoice(form, view, false);
  if (!choice) return;
  const auto name = AskName(form, kPictureFilter);
  if (!name) return;
  const PictureChoice& c = choice->picture;
  const std::string path = QFile::encodeName(*name).toStdString();
  const auto format = PictureFormatOfName(path);
  if (!format) return TellFailure(form, *name, Fault::Of(FaultKind::kUnknownPictureType));

  const BusyPointer busy(form.Host());
  OffscreenEditorView offscreen(view, renderer, form.Panel());
  if (Status st = offscreen.Prepare(c); !st) return TellFailure(form, *name, st.fault());
  auto picture = offscreen.Draw(c);
  if (!picture) return TellFailure(form, *name, picture.fault());
  auto bytes = EncodePicture(picture.value(), *format, c.transparent);
  if (!bytes) return TellFailure(form, *name, bytes.fault());
  if (Status st = WriteFileAtomically(path, bytes.value()); !st)
    return TellFailure(form, *name, st.fault());
}

void ExportAnimationCommand(frmMain& form, CXXX& renderer, Lumen& view) {
  const auto choice = AskChoice(form, view, true);
  if (!choice) return;
  const auto name = AskName(form, kAnimationFilter);
  if (!name) return;
  const std::string path = QFile::encodeName(*name).toStdString();
  const auto kind = AnimationKindOfName(path);
  if (!kind) return TellFailure(form, *name, Fault::Of(FaultKind::kUnknownAnimationType));
  const PictureChoice& c = choice->picture;
  if (c.transparent && !KeepsTransparency(*kind))
    return TellFailure(form, *name,
                       Fault::Of(FaultKind::kNoTransparency).Field(AnimationKindName(*kind)));
  if (Status st = CheckAnimationOutput(path, *kind); !st)
    return TellFailure(form, *name, st.fault());

  CXXX::Spin spin;
  spin.x = choice->axes[0] ? 1.0f : 0.0f;
  spin.y = choice->axes[1] ? 1.0f : 0.0f;
  spin.z = choice->axes[2] ? 1.0f : 0.0f;
  OffscreenEditorView offscreen(view, renderer, form.Panel());
  OffscreenEditorView::Turn turn{spin, choice->frames};
  if (Status st = offscreen.Prepare(c, &turn); !st) return TellFailure(form, *name, st.fault());
  spin = turn.spin;  // about the scene's centre when framed
  AnimationSettings settings;
  settings.width = c.width, settings.height = c.height;
  settings.timing = {double(choice->fps), c.transparent};
  auto file = OpenAnimationFile(path, *kind, settings);
  if (!file) return TellFailure(form, *name, file.fault());

  QProgressDialog progress(QString::fromUtf8("Экспорт анимации…"), QString::fromUtf8("Отмена"), 0,
                           choice->frames, &form);
  progress.setWindowTitle(kEditorTitle);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  for (int k = 0; k < choice->frames; ++k) {
    progress.setValue(k);
    progress.setLabelText(QString::fromUtf8("кадр %1 из %2").arg(k + 1).arg(choice->frames));
    // The window stays live between frames; a cancel ends the export with nothing written.
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) return;
    spin.angle = TurnAngle(k, choice->frames);
    auto frame = offscreen.Draw(c, spin);
    if (!frame) return TellFailure(form, *name, frame.fault());
    const RgbaImage& f = frame.value();
    if (Status st = file.value()->Add({f.width, f.height, f.rgba}); !st)
      return TellFailure(form, *name, st.fault());
  }
  progress.setValue(choice->frames);
  if (Status st = file.value()->Commit(); !st) return TellFailure(form, *name, st.fault());
}

void InstallPictureExport(frmMain& form, CXXX& renderer, Lumen& view, QObject* owner) {
  QObject::connect(form.mnuFExportImage, &QAction::triggered, owner,
                   [&form, &renderer, &view] { ExportPictureCommand(form, renderer, view); });
  QObject::connect(form.mnuFExportAnimation, &QAction::triggered, owner,
                   [&form, &renderer, &view] { ExportAnimationCommand(form, renderer, view); });
}

}  // namespace orvel
