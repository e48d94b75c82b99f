// The full-screen window: load, layout, cursor and keys.
#include "saver/frmMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "forms/FormUnits.h"
#include "render/LumenWidget.h"
#include "saver/CXXX.h"
#include "saver/CursorCounter.h"
#include "saver/SaverLogic.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"

namespace orvel::saver {

// Only the view's Init, InitGL and Draw are handled; its keys and mouse are not.
class frmMain::Events : public LumenEvents {
 public:
  explicit Events(frmMain& f) : form_(f) {}
  void Init() override {
    if (form_.renderer_) form_.renderer_->Init();
  }
  void InitGL() override {
    if (form_.renderer_) form_.renderer_->InitGL();
  }
  void Draw() override {
    if (form_.renderer_) form_.renderer_->Draw();
  }

 private:
  frmMain& form_;
};

namespace {
std::filesystem::path ProgramFolder() {
  return std::filesystem::path(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}
}  // namespace

frmMain::frmMain(std::filesystem::path programDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      programDir_(programDir.empty() ? ProgramFolder() : std::move(programDir)) {
  EndProgram = [] { QCoreApplication::exit(0); };
  setFocusPolicy(Qt::StrongFocus);

  Lumen1 = new LumenWidget(this);
  events_ = new Events(*this);
  Lumen1->SetEvents(events_);
  // The form sees key presses before the view does.
  Lumen1->installEventFilter(this);

  Form_Load();
}

frmMain::~frmMain() {
  if (Lumen1) Lumen1->SetEvents(nullptr);
  delete events_;
}

Lumen& frmMain::View() { return *Lumen1; }

void frmMain::HideCursor() { SavedCursorCount = saver::HideCursor(AppCursor()); }

void frmMain::RestoreCursor() { saver::RestoreCursor(AppCursor(), SavedCursorCount); }

void frmMain::Form_Load() {
  HideCursor();
  // The scene is read this once; a missing or unreadable file leaves it as it was.
  if (auto file = FindSceneFile(programDir_)) {
    if (auto read = ReadSceneFile(*file)) orvel::Scene = std::move(read).value();
  }
}

void frmMain::Form_Resize() {
  if (layingOut_) return;
  layingOut_ = true;
  QSize screen(1024, 768);
  if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
  const double screenW = PixelsToTwips(screen.width());
  const double screenH = PixelsToTwips(screen.height());
  setGeometry(TwipRect(-100, -100, screenW + 170, screenH + 170));
  // A square view as wide as the form; its lower part lies below the screen.
  const int w = width();
  Lumen1->setGeometry(0, 0, w, w);
  layingOut_ = false;
}

void frmMain::Form_KeyDown(int KeyCode) {
  if (KeyCode == 27) {
    RestoreCursor();
    if (EndProgram) EndProgram();
  }
}

void frmMain::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void frmMain::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) Form_KeyDown(27);
  e->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Lumen1) {
    switch (e->type()) {
      case QEvent::KeyPress: keyPressEvent(static_cast<QKeyEvent*>(e)); return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: return true;  // no other key or mouse action does anything
      default: break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace orvel::saver
