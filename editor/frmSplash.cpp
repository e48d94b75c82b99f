// The start-up splash at its design size and colours, and its one-shot stage timer.
#include "editor/frmSplash.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "editor/ProductLogo.h"
#include "editor/mConstants.h"
#include "forms/FormUnits.h"

namespace orvel {

namespace {

QLabel* StageLabel(QWidget* parent, const QString& text, double points, unsigned bgr) {
  auto* label = new QLabel(text, parent);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSizeF(points);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, FromBgr(bgr));
  label->setPalette(p);
  return label;
}

}  // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  resize(TwipsToPixels(5670), TwipsToPixels(4440));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = rect();
    r.moveCenter(screen->geometry().center());
    move(r.topLeft());
  }

  picIcon = new QLabel(this);
  picIcon->setPixmap(ProductLogo());
  picIcon->setGeometry(0, 0, 104, 48);

  Label1 = StageLabel(this, QStringLiteral("3D Orvel"), 48, 0x00E37575);
  Label1->setGeometry(TwipRect(720, 960, 4215, 1095));
  Label2 = StageLabel(this, QStringLiteral("Загрузка..."), 27.75, 0x00D5612F);
  Label2->setGeometry(TwipRect(240, 2280, 2655, 735));
  lblLoad = StageLabel(this, QString(), 18, 0x00D5612F);
  // Three wrapped lines of the 18-point face need a little more than the 1215 twips
  // the form was drawn with.
  lblLoad->setGeometry(TwipRect(2760, 2520, 2535, 1260));
  lblLoad->setWordWrap(true);
  lblLoad->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmSplash::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (unloaded_ || Timer1->isActive()) return;
  shownFor_.start();
  Timer1->start();
}

bool frmSplash::OnScreen() const {
  const QWindow* w = windowHandle();
  return w && w->isExposed();
}

void frmSplash::Timer1_Timer() {
  if (unloaded_) return;
  // The window system puts a new window on screen a moment after it is shown; the
  // stages' repaints would paint nothing before that, so the timer waits for it (not
  // for ever: a platform that never reports the form on screen starts anyway).
  if (!OnScreen() && shownFor_.isValid() && shownFor_.elapsed() < kOnScreenWaitMs) {
    Timer1->start();
    return;
  }
  mConstants::Trace("splash timer");
  // The stages run without returning to the event loop, so the form and the stage text
  // are repainted here, synchronously.
  repaint();
  repaint();
  lblLoad->repaint();
  mConstants::Trace("splash painted");
  mConstants::RunStartStages();
  close();
}

void frmSplash::closeEvent(QCloseEvent* event) {
  event->accept();
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  Form_Unload();
}

void frmSplash::Form_Unload() { mConstants::ShowMain(); }

void frmSplash::ShowLoadText(const QString& text) {
  emit loadTextShown(text);
  lblLoad->setText(text);
  lblLoad->repaint();
}

}  // namespace orvel
