// The table of the main window's toolbar, the bar filled from it and its images.
#include "editor/Toolbar.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolBar>

#include "editor/Commands.h"
#include "editor/ToolbarIcons.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/Lumen.h"
#include "scene/KindNames.h"

namespace orvel {
namespace {

namespace icon = toolbar_icons;
using P = PanelBar;
using T = ToolbarTarget;

// Reads the button's state after the click: pressed switches the tool on, up switches it
// off (Active takes its flag by reference).
void SwitchCameraTool(const T& t, QAction* button) {
  // The state is copied once, so exactly one of the two calls below runs: a pressed button hands
  // Active -1, a released one 0.
  const bool pressed = button->isChecked();
  int32_t on = -1;
  if (pressed) t.view.CameraTool().Active(on);
  on = 0;
  if (!pressed) t.view.CameraTool().Active(on);
}

// Builds a row with a plain command, or with none when run is null. The row starts as not
// checkable and with the Create step; TwoState and Stepping change that afterwards. The values are
// given by position, so a change to the field order of ToolbarRow has to be repeated here and in
// Create.
ToolbarRow Button(const char* key, const char* tooltip, void (*paint)(QPainter&),
                  void (*run)(const T&, QAction*), bool separatorAfter = false) {
  return {key, tooltip, paint, false, separatorAfter, StepKind::Create, run, std::nullopt};
}

// Fills the create command and leaves run null, so a row made here carries exactly one of the two.
// Code that handles a click has to test which one is set before calling it.
ToolbarRow Create(const char* key, const char* tooltip, void (*paint)(QPainter&),
                  CreateCommand create, bool separatorAfter = false) {
  return {key, tooltip, paint, false, separatorAfter, StepKind::Create, nullptr, create};
}

// Works on its own copy of the row and returns it, so it can wrap a Button call inside the table
// without another helper for each step kind.
ToolbarRow Stepping(StepKind step, ToolbarRow row) {
  row.step = step;
  return row;
}

// A button that stays down until it is clicked again.
ToolbarRow TwoState(ToolbarRow row) {
  row.checkable = true;
  return row;
}

// The table is built on the first call and stays unchanged until the program ends. ToolbarRows and
// ToolbarRowOf hand out views and pointers into it, which stay valid for that reason. The order of
// the rows is the order on the bar.
const std::vector<ToolbarRow>& Rows() {
  // The commands are stored as plain function pointers, so the lambdas cannot capture anything:
  // whatever a command needs has to reach it through its parameters.
  static const std::vector<ToolbarRow> rows = {
      Button("new", "Создать новый файл", icon::NewFile,
             [](const T& t, QAction*) { t.commands.mnuFileNew_Click(); }),
      Button("Open", "Открыть существующий файл", icon::OpenFile,
             [](const T& t, QAction*) { t.commands.mnuFileOpen_Click(); }),
      Button(
          "save", "Сохранить файл", icon::SaveFile,
          [](const T& t, QAction*) { t.commands.mnufileSave_Click(); }, true),
      Button("", "Работа с обьектами", icon::ObjectWork, nullptr, true),
      Button("zoomin", "Увеличить изображение", icon::ZoomIn,
             [](const T& t, QAction*) { t.renderer.ZoomIn(); }),
      Button("zoomout", "Уменьшить изображение", icon::ZoomOut,
             [](const T& t, QAction*) { t.renderer.ZoomOut(); }),
      // The colour is a step of its own kind.
      Stepping(StepKind::Colour, Button(
                                     "color", "Выбрать цвет текушего обьекта", icon::Colour,
                                     [](const T& t, QAction*) { t.renderer.SetColor(); }, true)),
      // "box" makes a cube too, with the cube's single size bar.
      Create("box", "Нарисовать куб", icon::Box,
             {kCube,
              {P::HScroll1, P::HScroll2, P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawКубы(0, 0, 0, 1.0f); }}),
      Create("sphere", "Нарисовать сферу", icon::Sphere,
             {kSphere,
              {P::HScroll1, P::HScroll2, P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawСферы(0, 0, 0, 1); }}),
      Create("cone", "Нарисовать конус", icon::Cone,
             {kCone,
              {P::HScroll3, P::HScroll4, P::HScroll5, P::HScroll2, P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawКонусы(0, 0, 0, 1.0f, 0.1f); }}),
      Create("cylinder", "Нарисовать цилиндер", icon::Cylinder,
             {kCylinder,
              {P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawЦилиндры(0, 0, 0, 1.0f, 1.0f, 1.0f); }}),
      Create("куб", "", icon::Cube,
             {kCube, {}, nullptr, [](CXXX& r) { r.DrawКубы(0, 0, 0, 1.0f); }}),
      Create("Icosahedron", "Нарисовать многогранник", icon::Icosahedron,
             {kIcosahedron,
              {P::HScrollR, P::HScroll1, P::HScroll2, P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawIcosahedrons(0, 0, 0, 1.0f); }}),
      Create("Tetrahedron", "Нарисовать тетрохорд", icon::Tetrahedron,
             {kTetrahedron,
              {P::HScrollR, P::HScroll1, P::HScroll2, P::HScroll9},
              nullptr,
              [](CXXX& r) { r.DrawTetrahedrons(0, 0, 0, 1.0f); }}),
      Create("Torys", "нарисовать кольцо", icon::Torus,
             {kTorus,
              {},
              [](frmMain& f) { f.HScroll2->setValue(300); },
              [](CXXX& r) { r.DrawTorus(); }}),
      Create("text", "Отобразить обьемный текст", icon::Text,
             {kText,
              {P::HScrollR, P::HScroll1, P::HScroll9},
              [](frmMain& f) { f.txt3dtext->setEnabled(true); },
              [](CXXX& r) { r.DrawТекст(); }},
             true),
      TwoState(Button(kCameraToolKey, "Вращение", icon::CameraTool, SwitchCameraTool)),
  };
  return rows;
}

}  // namespace

std::span<const ToolbarRow> ToolbarRows() { return Rows(); }

// A linear search in which the first match wins. Case counts: "Open" finds its row, "open" gives
// nullptr. The keys are decoded as UTF-8 because one of them is Cyrillic.
const ToolbarRow* ToolbarRowOf(const QString& key) {
  for (const ToolbarRow& row : Rows())
    if (key == QString::fromUtf8(row.key)) return &row;
  return nullptr;
}

// Paints the icon anew on each call; nothing is cached. An unknown key gives a fully transparent
// icon of the normal size rather than a null one.
QIcon ILTree::Item(const QString& key) {
  QPixmap pm(toolbar_icons::kIconSize, toolbar_icons::kIconSize);
  // A new pixmap has undefined content, and the painters cover only part of the square, so it is
  // cleared first.
  pm.fill(Qt::transparent);
  if (const ToolbarRow* row = ToolbarRowOf(key)) {
    // The painter lives only in this block, so it has finished with the pixmap before the icon is
    // made from it.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    row->paint(p);
  }
  return QIcon(pm);
}

// Reads back what FillToolbar stored with setData; an action without data gives an empty text.
QString ButtonKey(const QAction* button) { return button->data().toString(); }

// Appends to the bar without clearing it, so a second call would add every button again. No signal
// is connected here; the caller does that with the returned actions.
std::vector<QAction*> FillToolbar(QToolBar& bar) {
  std::vector<QAction*> actions;
  bar.setIconSize(QSize(toolbar_icons::kIconSize, toolbar_icons::kIconSize));
  for (const ToolbarRow& b : Rows()) {
    const QString key = QString::fromUtf8(b.key);
    // The bar is the parent and deletes the action, so the returned pointers must not outlive it.
    auto* a = new QAction(ILTree::Item(key), QString(), &bar);
    a->setData(key);
    a->setToolTip(QString::fromUtf8(b.tooltip));
    a->setCheckable(b.checkable);
    bar.addAction(a);
    actions.push_back(a);
    // The separator is an action of the bar too but is not returned. Entry i of the result
    // therefore matches row i of the table, while positions in bar.actions() shift: on a bar that
    // was empty, row 3 is at index 4, after the separator that follows "save".
    if (b.separatorAfter) bar.addSeparator();
  }
  return actions;
}

QAction* FindButton(const QToolBar& bar, const QString& key) {
  // Separators carry no data and would read as an empty key, so without this check a search for an
  // empty key could return one.
  for (QAction* a : bar.actions())
    if (!a->isSeparator() && a->data().toString() == key) return a;
  return nullptr;
}

}  // namespace orvel
