// The object lists, the edge counts and the focus highlights of the tool panel.
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <iterator>

#include "editor/EditHistory.h"
#include "editor/PanelBars.h"
#include "editor/frmMain.h"
#include "scene/KindNames.h"
#include "scene/SharedState.h"

namespace orvel {

namespace {

// The field by which a slot counts as an object of the list; for the torus this is
// Sides, not the Rings that drawing tests.
bool Listed(int32_t kind, int slot) {
  switch (kind) {
    case kSphere: return Scene.SphereTable.Radius[slot] != 0;
    case kCone: return Scene.ConeTable.BaseRadius[slot] != 0;
    case kCube: return Scene.CubeTable.Size[slot] != 0;
    case kCylinder: return Scene.CylinderTable.BaseRadius[slot] != 0;
    case kIcosahedron: return Scene.IcosahedronTable.Size[slot] != 0;
    case kTetrahedron: return Scene.TetrahedronTable.Size[slot] != 0;
    case kText: return Scene.TextTable.Height[slot] != 0;
    case kTorus: return Scene.TorusTable.Sides[slot] != 0;
    default: return false;
  }
}

}  // namespace

void frmMain::ComboTupe_GotFocus() { ShowHighlight(6); }

void frmMain::ComboTupe_LostFocus() {
  if (Edits) Edits->SelectionChanging();
  if (Lumen1) Lumen1->SetAnimate(false);
  ComboNumber->clear();
  const int item = ComboTupe->currentIndex();
  if (item >= 0 && item < 8) {
    const int32_t kind = kListKinds[item];
    if (Listed(kind, 0)) {
      // The panel still holds the object shown before. Left on that object's kind, its
      // edits are stored as ever; on another kind nothing is stored into that kind's
      // table until an object of it is picked or created.
      if (!storeHeldBack_) panelKind_ = CurrentKind;
      CurrentKind = kind;
      storeHeldBack_ = kind != panelKind_;
      for (int i = 0; i < kSlots && Listed(kind, i); ++i) ComboNumber->addItem(QString::number(i));
      ComboNumber->setCurrentIndex(-1);
    }
  }
  if (Lumen1) Lumen1->SetAnimate(true);
}

void frmMain::ComboNumber_Click() {
  const int index = ComboNumber->currentIndex();
  if (index < 0) return;
  if (Edits) Edits->SelectionChanging();
  storeHeldBack_ = false;
  CurrentSlot = index;
  ShowObjectInPanel();
  if (Lumen1) Lumen1->SetAnimate(true);
}

void frmMain::ComboNumber_LostFocus() { ShowHighlight(6); }

bool frmMain::SelectObject(int32_t kind, int32_t slot) {
  const auto item = std::find(std::begin(kListKinds), std::end(kListKinds), kind);
  if (item == std::end(kListKinds) || slot < 0 || slot >= kSlots) return false;
  for (int i = 0; i <= slot; ++i)
    if (!Listed(kind, i)) return false;
  ComboTupe->setCurrentIndex(int(item - std::begin(kListKinds)));
  ComboTupe_LostFocus();
  ComboNumber->setCurrentIndex(slot);
  ComboNumber_Click();
  return true;
}

void frmMain::ClearLists() {
  ComboTupe->setCurrentIndex(-1);
  ComboNumber->setCurrentIndex(-1);
  ComboNumber_Click();
}

void frmMain::VScroll7_Change() {
  Text1->setText(QString::number(100 - VScroll7->value()));
  Slices = Text1->text().toInt();
}

void frmMain::VScroll8_Change() {
  Text2->setText(QString::number(100 - VScroll8->value()));
  Stacks = Text2->text().toInt();
}

void frmMain::ShowHighlight(int n) {
  QWidget* shapes[7] = {Shape1, Shape2, Shape3, Shape4, Shape5, Shape6, Shape7};
  for (int i = 0; i < 7; ++i) shapes[i]->setVisible(i + 1 == n);
}

void frmMain::InstallFocusHandlers() {
  auto highlight = [this](QWidget* w, int n) {
    focusIn_[w] = [this, n] { ShowHighlight(n); };
    w->installEventFilter(this);
  };
  for (const PanelBarRow& row : PanelBarRows()) highlight(this->*row.bar, row.frame + 1);
  highlight(txt3dtext, 4);
  for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, VScroll7, VScroll8})
    highlight(w, 7);

  focusIn_[ComboTupe] = [this] { ComboTupe_GotFocus(); };
  focusOut_[ComboTupe] = [this] { ComboTupe_LostFocus(); };
  ComboTupe->installEventFilter(this);
  focusOut_[ComboNumber] = [this] { ComboNumber_LostFocus(); };
  ComboNumber->installEventFilter(this);
  focusOut_[txtAngel] = [this] { txtAngel_LostFocus(); };
  txtAngel->installEventFilter(this);
}

}  // namespace orvel
