// The table of the main window's menus, the menus built from it and its handlers connected.
#include "editor/MenuTable.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "editor/Commands.h"
#include "editor/frmMain.h"

namespace orvel {
namespace {

using F = frmMain;
using C = Commands;
using Handler = decltype(MenuRow::handler);
using Keys = std::array<QKeyCombination, 2>;

// A member of the window with its name, written once: MEMBER(mnuFileNew).
#define MEMBER(m) #m, &F::m

// Holds the main window's menus as rows, and makes and connects the real menus from them. The
// small functions here each build one kind of row, and Checked, Hidden and Disabled change a
// finished row's start state. BuildMenuRows walks the rows in order and stores each new object in
// the window's member that the row names. ConnectMenuRows reads those members back, so it must run
// after BuildMenuRows, once for each class that owns handlers.
MenuRow Menu(const char* name, QMenu* F::*menu, QMenu* F::*in, const char* text) {
  return {.name = name, .entry = MenuEntry::Menu, .in = in, .menu = menu, .text = text};
}

MenuRow Item(const char* name, QAction* F::*action, QMenu* F::*in, const char* text,
             Handler handler, Keys keys = {}) {
  return {.name = name,
          .entry = MenuEntry::Item,
          .in = in,
          .action = action,
          .text = text,
          .keys = keys,
          .handler = handler};
}

// Takes the row by value and returns the changed copy, so it can be wrapped around Item in the
// table, as Hidden and Disabled are.
MenuRow Checked(MenuRow row) {
  row.checkable = true;
  return row;
}

MenuRow Hidden(MenuRow row) {
  row.visible = false;
  return row;
}

MenuRow Disabled(MenuRow row) {
  row.enabled = false;
  return row;
}

MenuRow Separator(const char* name, QAction* F::*action, QMenu* F::*in) {
  return {.name = name, .entry = MenuEntry::Separator, .in = in, .action = action};
}

// An empty handler: Connect skips such a row, so its item does nothing until other code connects
// it.
constexpr std::monostate kOwnPart{};  // connected by the part that runs it

const std::vector<MenuRow>& Rows() {
  // Order matters beyond looks: a menu's row must stand before the rows placed in it, because
  // BuildMenuRows reads the parent's member, which is set only when the parent's own row is
  // handled. mnuWindowView, for example, comes before mnuVTop.
  static const std::vector<MenuRow> rows = {
      Menu(MEMBER(mnuFile), nullptr, "Файл"),
      Item(MEMBER(mnuFileNew), &F::mnuFile, "Новый", &C::mnuFileNew_Click, {Qt::CTRL | Qt::Key_N}),
      Item(MEMBER(mnuFileOpen), &F::mnuFile, "Открыть", &C::mnuFileOpen_Click,
           {Qt::CTRL | Qt::Key_O}),
      Item(MEMBER(mnuLoadModel), &F::mnuFile, "Загрузить модель", &C::mnuLoadModel_Click),
      Item(MEMBER(mnufileSave), &F::mnuFile, "Сохранить", &C::mnufileSave_Click,
           {Qt::CTRL | Qt::Key_S}),
      Item(MEMBER(mnuFileSaveAs), &F::mnuFile, "Сохранить как…", &C::mnuFileSaveAs_Click,
           {Qt::CTRL | Qt::SHIFT | Qt::Key_S}),
      Item(MEMBER(mnuFExportModel), &F::mnuFile, "Экспорт модели…", &C::mnuFExportModel_Click),
      Item(MEMBER(mnuFSaveBMP), &F::mnuFile, "Сохранить как BMP", &C::mnuFSaveBMP_Click),
      Item(MEMBER(mnuFExportImage), &F::mnuFile, "Экспорт изображения…", kOwnPart),
      Item(MEMBER(mnuFExportAnimation), &F::mnuFile, "Экспорт анимации…", kOwnPart),
      Hidden(Separator(MEMBER(mnusep5), &F::mnuFile)),
      Hidden(Item(MEMBER(mnuScreenSave), &F::mnuFile, "Создать заставку", &C::mnuScreenSave_Click)),
      Separator(MEMBER(mnufileSep1), &F::mnuFile),
      // The recent files stand above "Выход", set off by their own separator.
      Menu(MEMBER(mnuFileRecent), &F::mnuFile, "Недавние файлы"),
      Separator(MEMBER(mnuFileSep2), &F::mnuFile),
      Item(MEMBER(mnuFileExit), &F::mnuFile, "Выход", &F::mnuFileExit_Click),

      Menu(MEMBER(mnuEdit), nullptr, "Правка"),
      Checked(Item(MEMBER(mnuESolid), &F::mnuEdit, "Каркас", &C::mnuESolid_Click, {Qt::Key_F3})),
      Separator(MEMBER(mnusep4), &F::mnuEdit),
      Item(MEMBER(mnuEMove), &F::mnuEdit, "Удалить", &C::mnuEMove_Click, {Qt::Key_Delete}),
      Separator(MEMBER(mnuESep5), &F::mnuEdit),
      // Enabled while there is a step to undo or redo.
      Disabled(Item(MEMBER(mnuEUndo), &F::mnuEdit, "Отменить", kOwnPart, {Qt::CTRL | Qt::Key_Z})),
      Disabled(Item(MEMBER(mnuERedo), &F::mnuEdit, "Повторить", kOwnPart,
                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y})),

      Menu(MEMBER(mnuView), nullptr, "Просмотр"),
      Checked(Item(MEMBER(mnuVИнструменты), &F::mnuView, "Инструменты", &F::mnuVИнструменты_Click,
                   {Qt::Key_F2})),
      Separator(MEMBER(mnusep3), &F::mnuView),
      Menu(MEMBER(mnuWindowView), &F::mnuView, "Вид"),
      Item(MEMBER(mnuVTop), &F::mnuWindowView, "С верху", &F::mnuVTop_Click, {Qt::Key_F5}),
      Item(MEMBER(mnuVRight), &F::mnuWindowView, "С права", &F::mnuVRight_Click, {Qt::Key_F6}),
      Item(MEMBER(mnuVFront), &F::mnuWindowView, "С переди", &F::mnuVFront_Click, {Qt::Key_F7}),
      Item(MEMBER(mnuVLeft), &F::mnuWindowView, "С лева", &F::mnuVLeft_Click, {Qt::Key_F8}),
      Item(MEMBER(mnuVBack), &F::mnuWindowView, "С зади", &F::mnuVBack_Click, {Qt::Key_F9}),
      Item(MEMBER(mnuVBottom), &F::mnuWindowView, "С низу", &F::mnuVBottom_Click, {Qt::Key_F11}),
      Item(MEMBER(mnuVPerpsective), &F::mnuWindowView, "Перспектива", &F::mnuVPerpsective_Click,
           {Qt::Key_F12}),
      Separator(MEMBER(mnuVSep2), &F::mnuView),
      Checked(Item(MEMBER(mnuVGrids), &F::mnuView, "Сетка", &C::mnuVGrids_Click)),
      Item(MEMBER(mnuEBackColor), &F::mnuView, "Задний цвет", &C::mnuEBackColor_Click),

      Menu(MEMBER(mnuHelp), nullptr, "Помощ"),
      Item(MEMBER(mnuHAbout), &F::mnuHelp, "Об авторе", &C::mnuHAbout_Click),
  };
  return rows;
}

#undef MEMBER

// Runs over the whole table but connects only the rows whose handler is a member function of
// Owner. The owner is also the connection's context object, so the connection ends when the owner
// is destroyed.
template <class Owner>
void Connect(frmMain& form, Owner& owner) {
  for (const MenuRow& row : Rows()) {
    // get_if gives null when the variant holds another type. This skips the other class's items
    // and also menus and separators, whose handler is empty, so the action member of a menu's row
    // is not touched below.
    const auto* handler = std::get_if<void (Owner::*)()>(&row.handler);
    if (!handler) continue;
    QAction* item = form.*row.action;
    QObject::connect(item, &QAction::triggered, &owner, [item, &owner, handler = *handler] {
      // Qt flips a checkable action's mark before it emits triggered. The flip is undone here, so
      // a handler finds the mark as it stood before the click: a checked "Сетка" is unchecked by
      // Qt, checked again here, and the handler then decides. Signals are blocked so that putting
      // the mark back does not announce a change.
      if (item->isCheckable()) {
        const QSignalBlocker quiet(item);
        item->setChecked(!item->isChecked());
      }
      (owner.*handler)();
    });
  }
}

}  // namespace

// The rows live in a function's static vector, so the span stays valid after the call.
std::span<const MenuRow> MenuRows() { return Rows(); }

void BuildMenuRows(frmMain& form) {
  QMenuBar* bar = form.menuBar();
  for (const MenuRow& row : Rows()) {
    // A null parent means the menu bar, which only Menu rows may use: the Separator and Item cases
    // below use the parent without a test.
    QMenu* in = row.in ? form.*row.in : nullptr;
    const QString text = QString::fromUtf8(row.text);
    switch (row.entry) {
      case MenuEntry::Menu: {
        QMenu* menu = in ? in->addMenu(text) : bar->addMenu(text);
        menu->setObjectName(QString::fromUtf8(row.name));
        form.*row.menu = menu;
        // A menu has no action member in its row, so it must skip the shortcut and state steps
        // below.
        continue;
      }
      case MenuEntry::Separator: form.*row.action = in->addSeparator(); break;
      case MenuEntry::Item: form.*row.action = in->addAction(text); break;
    }
    QAction* action = form.*row.action;
    action->setObjectName(QString::fromUtf8(row.name));
    QList<QKeySequence> keys;
    // An unused slot holds a default QKeyCombination and is left out: "Новый" gets one shortcut,
    // "Повторить" gets both.
    for (const QKeyCombination& key : row.keys)
      if (key != QKeyCombination()) keys.append(QKeySequence(key));
    if (!keys.isEmpty()) action->setShortcuts(keys);
    if (row.checkable) {
      action->setCheckable(true);
      // setChecked emits toggled but not triggered, so the start mark does not run a handler.
      action->setChecked(true);
    }
    if (!row.visible) action->setVisible(false);
    if (!row.enabled) action->setEnabled(false);
  }
}

// Only the owner's type differs between the two overloads; it selects which handlers Connect picks
// out.
void ConnectMenuRows(frmMain& form, frmMain& owner) { Connect(form, owner); }
void ConnectMenuRows(frmMain& form, Commands& owner) { Connect(form, owner); }

}  // namespace orvel
