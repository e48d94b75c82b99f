// The About box: product name, logo and the credit text spinning in its own 3D view.
#include "editor/frmAbout.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "editor/Platform.h"
#include "editor/ProductLogo.h"
#include "forms/FormUnits.h"
#include "render/ViewSetUp.h"

namespace orvel {
namespace {

// Builds a fixed-size white modal dialog, with labels, rules and a button placed in twips, around
// one embedded Lumen view that calls back into the form. The constructor hooks the view up, but
// InitGL and Draw return at once while AboutView is null. ShowModal runs Form_Load, which on the
// first showing sets AboutView and starts the frames, then centres the box and blocks until it is
// hidden. Each drawn frame moves AboutAngle on by one.
void SetWhite(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const char* text, double points, uint32_t bgr) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSizeF(points);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, FromBgr(bgr));
  l->setPalette(p);
  // SetWhite edits a fresh copy of the label's palette, so the text colour set just above
  // survives.
  SetWhite(l);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// The three coordinates are twips but the width is in pixels, so a rule keeps its thickness
// whatever the twip scale.
QFrame* MakeLine(QWidget* parent, QColor colour, int left, int top, int right, int width) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::NoFrame);
  QPalette p = f->palette();
  p.setColor(QPalette::Window, colour);
  f->setPalette(p);
  f->setAutoFillBackground(true);
  f->setGeometry(TwipsToPixels(left), TwipsToPixels(top),
                 TwipsToPixels(right) - TwipsToPixels(left), width);
  return f;
}

}  // namespace

frmAbout::frmAbout(Lumen& mainView, QWidget* parent, Platform& platform)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      mainView_(mainView) {
  setWindowTitle(QString::fromUtf8("О программа 3D Orvel"));
  setFixedSize(TwipsToPixels(6285), TwipsToPixels(3990));
  setModal(true);
  SetWhite(this);

  picIcon = new QLabel(this);
  SetWhite(picIcon);
  picIcon->setPixmap(ProductLogo());  // the splash's picture
  picIcon->move(TwipsToPixels(120), TwipsToPixels(240));
  picIcon->resize(picIcon->pixmap().size());  // sized to its picture

  // The colour's low byte is red: 0x00E37575 gives red 117, green 117, blue 227.
  Label1 = MakeLabel(this, "3D Orvel", 29.25, 0x00E37575);
  Label1->setGeometry(TwipRect(1920, 240, 3015, 855));
  Label2 = MakeLabel(this, "Создатель программы      ", 15.75, 0x005BC18E);
  Label2->setGeometry(TwipRect(120, 1320, 3135, 495));

  auto [widget, view] = platform.MakeView(this, ViewRole::About);
  Lumen1Widget = widget;
  Lumen1 = view;
  Lumen1Widget->setGeometry(TwipRect(3120, 960, 3135, 1935));
  Lumen1->SetEvents(this);

  Line1[0] = MakeLine(this, Qt::white, 105, 2760, 6240, 2);
  Line1[1] = MakeLine(this, FromBgr(0x00808080), 90, 3000, 6240, 1);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  SetWhite(cmdOK);
  // A button is painted in the palette's button colour: white, as the form.
  QPalette okPalette = cmdOK->palette();
  okPalette.setColor(QPalette::Button, Qt::white);
  cmdOK->setPalette(okPalette);
  cmdOK->setGeometry(TwipRect(4680, 3240, 1260, 345));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

frmAbout::~frmAbout() {
  // The base class deletes child widgets after this body, when the form's own handlers are gone,
  // so the view is detached first.
  if (Lumen1) Lumen1->SetEvents(nullptr);
}

void frmAbout::Form_Load() {
  if (loaded_) return;
  loaded_ = true;
  // Set before InitGraphics, because an InitGL that arrives while this is null does no set-up.
  AboutView = Lumen1;
  AboutView->InitGraphics();
  AboutView->SetAnimate(true);
}

void frmAbout::ShowModal() {
  Form_Load();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // For a 1920x1040 area at the origin the centre is (959, 519), so a 400x300 box would go to
    // (759, 369).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  exec();
}

void frmAbout::cmdOK_Click() { hide(); }

// Esc and the title bar's close button both arrive here through QDialog, so they end the showing
// just as OK does.
void frmAbout::reject() { cmdOK_Click(); }

void frmAbout::InitGL() {
  if (!AboutView) return;  // frames come only after the load
  Lumen& v = *AboutView;
  v.SetBackColor(0xFFFFFF);
  SetUpStartCamera(v.Camera(), {-5, 5, 5, -5});
  v.SetGridExtent(10, 10, 10);
  v.SetShowAxes(true);
  v.CameraTool().SetSpeed(2, 3, 4);
  CreateEditorTextFont(v, mainView_.DeviceContext(), AboutFontBase);
}

void frmAbout::Draw() {
  if (!AboutView) return;
  AboutView->SetBackColor(0xFFFFFF);
  Canvas& canvas = AboutView->FrameCanvas();
  // The turn comes before the text so that it applies to it; the axis is the diagonal between x
  // and z.
  canvas.Rotatef(AboutAngle, 1, 0, 1);
  canvas.DrawText3D(AboutFontBase, "]ZVN[TWiST", -3.9f, 0, 0, 2, 65280);
  AboutAngle = AboutAngle + 1;
  // The angle climbs from 0 in whole steps, which a float holds exactly at this size, so the
  // equality test is met.
  if (AboutAngle == 100000) AboutAngle = 0;
}

}  // namespace orvel
