// The main window's menus as one table: a row for each menu, item and separator, with the
// member of frmMain that holds it, its text, shortcuts, start state and handler. The window
// builds its menus from the rows; the window and the commands connect their handlers by them.
#pragma once

#include <QKeyCombination>
#include <array>
#include <span>
#include <variant>

class QAction;
class QMenu;

namespace orvel {

class Commands;
class frmMain;

enum class MenuEntry { Menu, Item, Separator };

struct MenuRow {
  const char* name;  // the member's name, given to the object as its name
  MenuEntry entry;
  QMenu* frmMain::*in;                    // the menu the row stands in; nullptr: the menu bar
  QMenu* frmMain::*menu = nullptr;        // a Menu row's member
  QAction* frmMain::*action = nullptr;    // an Item's or a Separator's member
  const char* text = "";                  // UTF-8
  std::array<QKeyCombination, 2> keys{};  // the shortcuts, the first the one shown; the
                                          // rest Qt::Key_unknown
  bool checkable = false;                 // a checkable item starts checked
  bool visible = true;
  bool enabled = true;
  // Who runs the item: the window or the commands; nobody for the items whose part
  // connects them itself (the undo history, the picture export).
  std::variant<std::monostate, void (frmMain::*)(), void (Commands::*)()> handler{};
};

// The rows in the order the menus show them.
std::span<const MenuRow> MenuRows();

// Makes every menu, item and separator of the table on `form`'s menu bar.
void BuildMenuRows(frmMain& form);

// Connects each item whose handler belongs to `owner`. A checkable item's mark is put back
// before the handler runs, which sets it itself from the mark as it stood before the click.
void ConnectMenuRows(frmMain& form, frmMain& owner);
void ConnectMenuRows(frmMain& form, Commands& owner);

}  // namespace orvel
