// Undo and redo in the main window.
#include "editor/EditHistory.h"

#include <QAbstractSlider>
#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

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

EditHistory::EditHistory(QObject* parent, EditControls controls)
    : QObject(parent),
      controls_(std::move(controls)),
      undoCaption_(controls_.undo->text()),
      redoCaption_(controls_.redo->text()) {
  int control = 0;
  for (const auto& [bar, kind] : controls_.bars) {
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
  for (const auto& [box, kind] : controls_.boxes) {
    const int key = control++;
    connect(box, &QLineEdit::textEdited, this, [this, key, kind = kind, box = box] {
      Touch(key, kind);
      ownEdit_ = box;
    });
    box->installEventFilter(this);
  }
  connect(controls_.undo, &QAction::triggered, this, [this] { mnuEUndo_Click(); });
  connect(controls_.redo, &QAction::triggered, this, [this] { mnuERedo_Click(); });
  Reset();
}

LiveEditState EditHistory::Live() const {
  return LiveEditState{Scene, CurrentKind, CurrentSlot, Slices, Stacks, controls_.sceneFile()};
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
      const bool undo = IsShortcutOf(key, controls_.undo);
      if (!undo && !IsShortcutOf(key, controls_.redo)) return false;
      // The box takes the keys either way, so no other shortcut sees them.
      key->accept();
      if (event->type() == QEvent::ShortcutOverride) return true;
      if (ownEdit_ == box && (undo ? box->isUndoAvailable() : box->isRedoAvailable())) {
        undo ? box->undo() : box->redo();
        ownEdit_ = box;
        return true;
      }
      QAction* item = undo ? controls_.undo : controls_.redo;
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
  controls_.slicesSpinner->setValue(100 - s.Slices);
  controls_.stacksSpinner->setValue(100 - s.Stacks);
  Slices = s.Slices;
  Stacks = s.Stacks;
  CurrentKind = s.CurrentKind;
  CurrentSlot = s.CurrentSlot;
  // Save writes where the restored scene belongs, or asks when it never had a file.
  controls_.restoreSceneFile(s.File);
  // The lists and the panel show the restored object, so the next frame's store writes
  // back what was restored.
  if (!controls_.selectObject(s.CurrentKind, s.CurrentSlot)) controls_.clearSelection();
  restoring_ = false;
}

void EditHistory::UpdateItems() {
  // Each item names the step it takes back: "Отменить: удаление".
  auto update = [](QAction* item, const QString& caption, bool can, int label) {
    QString text = caption;
    const QString noun = can ? StepNoun(StepKind(label)) : QString();
    if (!noun.isEmpty()) text += QStringLiteral(": ") + noun;
    if (item->isEnabled() != can) item->setEnabled(can);
    if (item->text() != text) item->setText(text);
  };
  update(controls_.undo, undoCaption_, history_.CanUndo(), history_.UndoLabel());
  update(controls_.redo, redoCaption_, history_.CanRedo(), history_.RedoLabel());
}

}  // namespace orvel
