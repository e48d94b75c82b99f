// Undo and redo in the main window.
#include "editor/EditHistory.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <utility>

#include "editor/frmMain.h"
#include "scene/SharedState.h"

namespace orvel {
namespace {

// Whether `e` is one of the keys of `item` (Ctrl+Z for "Отменить" and so on).
bool IsShortcutOf(const QKeyEvent* e, const QAction* item) {
  const QKeyCombination pressed(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key()));
  for (const QKeySequence& keys : item->shortcuts())
    if (keys.count() == 1 && keys[0] == pressed) return true;
  return false;
}

}  // namespace

QString StepNoun(StepKind kind) {
  switch (kind) {
    case StepKind::None: break;
    case StepKind::Create: return QStringLiteral("создание");
    case StepKind::Delete: return QStringLiteral("удаление");
    case StepKind::NewScene: return QStringLiteral("новая сцена");
    case StepKind::Open: return QStringLiteral("открытие");
    case StepKind::Colour: return QStringLiteral("цвет");
    case StepKind::Wireframe: return QStringLiteral("каркас");
    case StepKind::Position: return QStringLiteral("положение");
    case StepKind::Size: return QStringLiteral("размер");
    case StepKind::Turn: return QStringLiteral("поворот");
    case StepKind::Angle: return QStringLiteral("угол");
    case StepKind::Text: return QStringLiteral("текст");
    case StepKind::Edges: return QStringLiteral("рёбра");
  }
  return {};
}

EditHistory::EditHistory(frmMain& f) : QObject(&f), form_(f) {
  // Every control the user edits is a run of its own; the camera bars change no scene,
  // but touching them still ends the run of another control.
  using K = StepKind;
  const std::pair<QScrollBar*, StepKind> bars[] = {
      {f.VScroll1, K::Position}, {f.VScroll2, K::Position}, {f.VScroll3, K::Position},
      {f.HScrollR, K::Size},     {f.HScroll1, K::Size},     {f.HScroll2, K::Size},
      {f.HScroll9, K::Size},     {f.HScroll3, K::Size},     {f.HScroll4, K::Size},
      {f.HScroll5, K::Size},     {f.VScroll4, K::Turn},     {f.VScroll5, K::Turn},
      {f.VScroll6, K::Turn},     {f.HScroll6, K::None},     {f.HScroll7, K::None},
      {f.HScroll8, K::None},     {f.VScroll7, K::Edges},    {f.VScroll8, K::Edges}};
  int control = 0;
  for (const auto& [bar, kind] : bars) {
    const int key = control++;
    // Every user move of a bar (drag, arrow, page, key, wheel) is an action; values set
    // from code are not.
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, key, kind = kind] { Touch(key, kind); });
    // A drag of the handle is one step from press to release, however long it rests.
    connect(bar, &QAbstractSlider::sliderPressed, this, [this, key, kind = kind] {
      ownEdit_ = nullptr;
      history_.Hold(key, Live(), int(kind));
      UpdateItems();
    });
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, key] {
      history_.Release(key, Live());
      UpdateItems();
    });
  }
  const std::pair<QLineEdit*, StepKind> boxes[] = {
      {f.txtAngel, K::Angle}, {f.txt3dtext, K::Text}, {f.Text1, K::Edges}, {f.Text2, K::Edges}};
  for (const auto& [box, kind] : boxes) {
    const int key = control++;
    connect(box, &QLineEdit::textEdited, this, [this, key, kind = kind, box = box] {
      Touch(key, kind);
      ownEdit_ = box;
    });
    box->installEventFilter(this);
  }
  connect(f.mnuEUndo, &QAction::triggered, this, [this] { mnuEUndo_Click(); });
  connect(f.mnuERedo, &QAction::triggered, this, [this] { mnuERedo_Click(); });
  Reset();
}

LiveEditState EditHistory::Live() const {
  return LiveEditState{Scene,  CurrentKind, CurrentSlot,
                       Slices, Stacks,      form_.SceneFiles.Name(SceneFileOpen)};
}

void EditHistory::SetClock(UndoHistory::Clock clock) { history_.SetClock(std::move(clock)); }

void EditHistory::Reset() {
  history_.Reset(Live());
  UpdateItems();
}

void EditHistory::FrameDrawn() {
  history_.Observe(Live());
  UpdateItems();
}

void EditHistory::BeginCommand(StepKind kind) {
  ownEdit_ = nullptr;
  history_.BeginAction(Live(), int(kind));
}

void EditHistory::EndCommand() {
  history_.Observe(Live());
  UpdateItems();
}

void EditHistory::SelectionChanging() {
  if (restoring_) return;
  ownEdit_ = nullptr;
  history_.Close(Live());
}

void EditHistory::Touch(int control, StepKind kind) {
  ownEdit_ = nullptr;
  history_.Touch(control, Live(), int(kind));
  UpdateItems();
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event) {
  auto* box = static_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn: {
      // What was typed before the box got the focus is no edit of its own any more; a
      // menu or another window handing the focus back is no new focus.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) ownEdit_ = nullptr;
      return false;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool undo = IsShortcutOf(key, form_.mnuEUndo);
      if (!undo && !IsShortcutOf(key, form_.mnuERedo)) return false;
      // The box takes the keys either way, so no other shortcut sees them.
      key->accept();
      if (event->type() == QEvent::ShortcutOverride) return true;
      if (ownEdit_ == box && (undo ? box->isUndoAvailable() : box->isRedoAvailable())) {
        undo ? box->undo() : box->redo();
        ownEdit_ = box;
        return true;
      }
      QAction* item = undo ? form_.mnuEUndo : form_.mnuERedo;
      if (item->isEnabled()) item->trigger();
      return true;
    }
    default: return false;
  }
}

void EditHistory::mnuEUndo_Click() {
  ownEdit_ = nullptr;
  if (std::optional<EditState> s = history_.Undo(Live())) Restore(*s);
  UpdateItems();
}

void EditHistory::mnuERedo_Click() {
  ownEdit_ = nullptr;
  if (std::optional<EditState> s = history_.Redo(Live())) Restore(*s);
  UpdateItems();
}

void EditHistory::Restore(const EditState& s) {
  restoring_ = true;
  Scene = s.Scene;
  // The edge counts through their spinners, so the boxes beside them follow.
  form_.VScroll7->setValue(100 - s.Slices);
  form_.VScroll8->setValue(100 - s.Stacks);
  Slices = s.Slices;
  Stacks = s.Stacks;
  CurrentKind = s.CurrentKind;
  CurrentSlot = s.CurrentSlot;
  // Save writes where the restored scene belongs, or asks when it never had a file.
  form_.SceneFiles.Restore(s.File, SceneFileOpen);
  // The lists and the panel show the restored object, so the next frame's store writes
  // back what was restored.
  if (!form_.SelectObject(s.CurrentKind, s.CurrentSlot)) {
    form_.ClearLists();
    form_.EndStoreHoldBack();
  }
  restoring_ = false;
}

void EditHistory::UpdateItems() {
  // Each item names the step it takes back: "Отменить: удаление".
  auto update = [](QAction* item, const char* caption, bool can, int label) {
    QString text = QString::fromUtf8(caption);
    const QString noun = can ? StepNoun(StepKind(label)) : QString();
    if (!noun.isEmpty()) text += QStringLiteral(": ") + noun;
    if (item->isEnabled() != can) item->setEnabled(can);
    if (item->text() != text) item->setText(text);
  };
  update(form_.mnuEUndo, "Отменить", history_.CanUndo(), history_.UndoLabel());
  update(form_.mnuERedo, "Повторить", history_.CanRedo(), history_.RedoLabel());
}

}  // namespace orvel
