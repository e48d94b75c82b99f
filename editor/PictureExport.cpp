// The editor's picture and animation export.
#include "editor/PictureExport.h"

#include <GL/gl.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QProgressDialog>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "editor/ExportMemory.h"
#include "editor/FileMessages.h"
#include "editor/Platform.h"
#include "editor/frmMain.h"
#include "export/AnimationFile.h"
#include "export/Framing.h"
#include "export/Picture.h"
#include "export/PictureFile.h"
#include "export/PngRows.h"
#include "render/LumenCore.h"
#include "render/PanelBinding.h"
#include "scene/AtomicWrite.h"

namespace orvel {
namespace {

// Each type once, named with its patterns; a bare name takes the chosen type's first one.
const QString kPictureFilter =
    QStringLiteral("PNG (*.png)|*.png|JPEG (*.jpg *.jpeg)|*.jpg;*.jpeg|BMP (*.bmp)|*.bmp");

// The animation types; the videos are marked while ffmpeg is missing (choosing one then
// says how to get it), and the last kind is a folder of PNG frames ("*/": a folder name).
QString AnimationFilter() {
  const QString need = FindOnPath(kVideoProgram) ? QString() : QString::fromUtf8(" (нужен ffmpeg)");
  return QStringLiteral("WebP (*.webp)|*.webp|GIF (*.gif)|*.gif|MP4 (*.mp4)") + need +
         QStringLiteral("|*.mp4|WebM (*.webm)") + need +
         QString::fromUtf8("|*.webm|Папка кадров PNG|*/");
}

PictureOptions OptionsOf(const PictureChoice& c, const Lumen& shown) {
  PictureOptions o;
  o.width = c.width, o.height = c.height;
  o.supersample = c.supersample;
  o.transparent = c.transparent;
  o.scale = PictureScale(c.width, c.height, shown.ViewWidth(), shown.ViewHeight());
  return o;
}

// Drawn pixels (sides times smoothing squared) that take about a second with software GL
// (16384 x 16384 at 8x took 95 s): larger pictures show their progress.
constexpr double kSlowPicturePixels = 1.5e8;

// The export dialog, shown modally, starting from the last export's choices; nothing when
// cancelled.
std::optional<AnimationChoice> AskChoice(frmMain& form, Lumen& view, bool animation) {
  const ExportKind kind = animation ? ExportKind::Animation : ExportKind::Picture;
  frmExportPicture dialog(&form, view.ViewWidth(), view.ViewHeight(), animation);
  if (const auto last = LastChoice(kind)) dialog.Apply(*last);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  KeepChoice(kind, dialog.Animation());
  return dialog.Animation();
}

// The save dialog with `filter`, proposing the scene's name in the last folder; the chosen
// name, or nothing when cancelled.
std::optional<QString> AskName(frmMain& form, ExportKind kind, const QString& filter) {
  auto& dlg = form.CommonDialog1;
  const QString previous = dlg.Filter;
  dlg.Filter = filter;
  dlg.FileName = ProposedName(kind, form.SceneFiles.ScenePath(), filter);
  const bool chosen = dlg.ShowSave();
  dlg.Filter = previous;
  if (!chosen) return std::nullopt;
  KeepName(kind, dlg.FileName, dlg.FilterIndex);
  return dlg.FileName;
}

// The progress of a long export with its Cancel, the same for pictures and animations.
class ExportProgress {
 public:
  ExportProgress(frmMain& form, const char* title, int steps)
      : dialog_(QString::fromUtf8(title), QString::fromUtf8("Отмена"), 0, steps, &form) {
    dialog_.setWindowTitle(kEditorTitle);
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(0);
  }
  // Shows `done` of `total` steps; the window stays live. False once the user cancelled.
  bool Step(int done, int total, const QString& label) {
    dialog_.setMaximum(total);
    dialog_.setLabelText(label);
    dialog_.setValue(done);
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
  }
  void Finish() { dialog_.setValue(dialog_.maximum()); }

 private:
  QProgressDialog dialog_;
};

// A transparent background asked of a type that has none: the user decides.
bool AcceptsOpaque(frmMain& form, const QString& file, const char* type) {
  return form.Host().MessageBox(
             {&form, BoxIcon::Warning, kEditorTitle,
              QString::fromUtf8("В %1 нет прозрачности: фон «%2» будет залит цветом фона. "
                                "Сохранить так?")
                  .arg(QString::fromUtf8(type), file),
              BoxButtons::YesNo}) == BoxAnswer::Yes;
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

Result<RgbaImage> OffscreenEditorView::Draw(const PictureChoice& c, std::optional<CXXX::Spin> spin,
                                            const TileProgress& progress) {
  renderer_->SpinAll = spin;
  ReleaseShownContext();
  PictureOptions options = OptionsOf(c, shown_);
  options.progress = progress;
  auto picture = DrawPicture(*view_, options);
  view_->DoneCurrent();
  return picture;
}

Status OffscreenEditorView::DrawRows(const PictureChoice& c, const TileProgress& progress,
                                     const PictureRows& rows) {
  renderer_->SpinAll.reset();
  ReleaseShownContext();
  PictureOptions options = OptionsOf(c, shown_);
  options.progress = progress;
  const Status st = DrawPictureRows(*view_, options, rows);
  view_->DoneCurrent();
  return st;
}

void ExportPictureCommand(frmMain& form, CXXX& renderer, Lumen& view) {
  const auto choice = AskChoice(form, view, false);
  if (!choice) return;
  const auto name = AskName(form, ExportKind::Picture, kPictureFilter);
  if (!name) return;
  const PictureChoice& c = choice->picture;
  const std::string path = QFile::encodeName(*name).toStdString();
  const auto format = PictureFormatOfName(path);
  if (!format) return TellFailure(form, *name, Fault::Of(FaultKind::kUnknownPictureType));
  if (c.transparent && *format != PictureFormat::kPng &&
      !AcceptsOpaque(form, *name, *format == PictureFormat::kJpeg ? "JPEG" : "BMP"))
    return;

  const BusyPointer busy(form.Host());
  OffscreenEditorView offscreen(view, renderer, form.Panel());
  if (Status st = offscreen.Prepare(c); !st) return TellFailure(form, *name, st.fault());
  // A long picture is drawn in tiles under the export's progress; a cancel writes nothing.
  std::unique_ptr<ExportProgress> progress;
  OffscreenEditorView::TileProgress step;
  if (double(c.width) * c.height * c.supersample * c.supersample > kSlowPicturePixels) {
    progress = std::make_unique<ExportProgress>(form, "Экспорт изображения…", 1);
    step = [&progress](int32_t done, int32_t total) {
      return progress->Step(done, total, QString::fromUtf8("часть %1 из %2").arg(done).arg(total));
    };
    progress->Step(0, 1, QString::fromUtf8("часть 1"));
  }
  Status written = Status::Ok();
  if (*format == PictureFormat::kPng) {
    // Written as its rows are drawn: only one row of tiles is held, however large the
    // picture.
    written = WriteFileAtomically(path, [&](const ByteWrite& write) {
      PngRowWriter png(c.width, c.height, c.transparent, write);
      Status st = offscreen.DrawRows(
          c, step, [&png](const RgbaImage& rows, int32_t) { return png.AddRows(rows); });
      if (st && !png.Finished())
        st =
            Status::Fail(Fault::Of(FaultKind::kPictureEncoder).Field("PNG").Detail("rows missing"));
      return st;
    });
  } else {
    auto picture = offscreen.Draw(c, std::nullopt, step);
    if (!picture) {
      written = Status::Fail(picture.fault());
    } else {
      auto bytes = EncodePicture(picture.value(), *format, c.transparent);
      written = bytes ? WriteFileAtomically(path, bytes.value()) : Status::Fail(bytes.fault());
    }
  }
  if (!written && written.fault().kind == FaultKind::kCancelled) return;  // nothing written
  if (progress) progress->Finish();
  if (!written) return TellFailure(form, *name, written.fault());
  ShowSaved(form.SBar, *name);
}

void ExportAnimationCommand(frmMain& form, CXXX& renderer, Lumen& view) {
  const auto choice = AskChoice(form, view, true);
  if (!choice) return;
  const auto name = AskName(form, ExportKind::Animation, AnimationFilter());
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

  ExportProgress progress(form, "Экспорт анимации…", choice->frames);
  for (int k = 0; k < choice->frames; ++k) {
    // A cancel ends the export with nothing written.
    if (!progress.Step(k, choice->frames,
                       QString::fromUtf8("кадр %1 из %2").arg(k + 1).arg(choice->frames)))
      return;
    spin.angle = TurnAngle(k, choice->frames);
    auto frame = offscreen.Draw(c, spin);
    if (!frame) return TellFailure(form, *name, frame.fault());
    const RgbaImage& f = frame.value();
    if (Status st = file.value()->Add({f.width, f.height, f.rgba}); !st)
      return TellFailure(form, *name, st.fault());
  }
  progress.Finish();
  if (Status st = file.value()->Commit(); !st) return TellFailure(form, *name, st.fault());
  ShowSaved(form.SBar, *name);
}

void InstallPictureExport(frmMain& form, CXXX& renderer, Lumen& view, QObject* owner) {
  QObject::connect(form.mnuFExportImage, &QAction::triggered, owner,
                   [&form, &renderer, &view] { ExportPictureCommand(form, renderer, view); });
  QObject::connect(form.mnuFExportAnimation, &QAction::triggered, owner,
                   [&form, &renderer, &view] { ExportAnimationCommand(form, renderer, view); });
}

}  // namespace orvel
