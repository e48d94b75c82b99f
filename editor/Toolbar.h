// The main window's toolbar as one table: each button's key, tooltip, image and command
// (a create command says what it adds and how it sets the panel up), in their order on
// the bar; and the image list ILTree whose icons the buttons show.
#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/EditHistory.h"
#include "render/MainPanel.h"

class QAction;
class QPainter;
class QToolBar;

namespace orvel {

class CXXX;
class Commands;
class Lumen;
class frmMain;

// The key of the two-state button that switches the camera tool.
inline constexpr char kCameraToolKey[] = "camer";

// What a button's command works on.
struct ToolbarTarget {
  Commands& commands;
  CXXX& renderer;
  Lumen& view;
};

// A create command: the kind it adds, the size bars it leaves disabled, a set-up of its
// own after the panel's reset, and the add.
struct CreateCommand {
  int32_t kind;
  std::vector<PanelBar> disabled;
  void (*setUp)(frmMain& form);
  void (*add)(CXXX& renderer);
};

struct ToolbarRow {
  const char* key;             // UTF-8, compared exactly; empty for the entry that runs no command
  const char* tooltip;         // empty for a button without a tooltip
  void (*paint)(QPainter& p);  // its image in ILTree
  bool checkable;              // the two-state "camer" button
  bool separatorAfter;         // a gap after the button, between the groups
  StepKind step;               // the undo step the click opens
  // The command: a plain one, or a create; neither for the keyless entry.
  void (*run)(const ToolbarTarget& target, QAction* button);
  std::optional<CreateCommand> create;
};

// The buttons in their order on the bar.
std::span<const ToolbarRow> ToolbarRows();

// The first row whose key equals `key` exactly, or nullptr.
const ToolbarRow* ToolbarRowOf(const QString& key);

// The image list of the toolbar: one small icon per key, drawn in code.
class ILTree {
 public:
  static QIcon Item(const QString& key);
};

// The key that a toolbar button carries (an empty text for the keyless entry).
QString ButtonKey(const QAction* button);

// Fills `bar` with the buttons; each action carries its key. Returns them in order.
std::vector<QAction*> FillToolbar(QToolBar& bar);

// The first button of `bar` whose key equals `key` exactly, or nullptr.
QAction* FindButton(const QToolBar& bar, const QString& key);

}  // namespace orvel
