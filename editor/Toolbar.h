// The main window's toolbar: its buttons in order with their keys and tooltips, and the
// image list ILTree whose icons the buttons show.
#pragma once

#include <QIcon>
#include <QString>
#include <vector>

class QAction;
class QToolBar;

namespace orvel {

struct ToolbarButtonSpec {
  const char* key;      // the command key; empty for the entry that runs no command
  const char* tooltip;  // empty for a button without a tooltip
  bool checkable;       // the two-state "camer" button
  bool separatorAfter;  // a gap after the button, between the groups
};

// The buttons in their order on the bar.
const std::vector<ToolbarButtonSpec>& ToolbarButtons();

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
