// What the editor asks of the desktop: a file to open or save, a colour, a message box,
// the busy pointer, the program's folder, the end of the program and its 3D views. The
// program uses QtPlatform(); tests hand in a scripted one.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class QWidget;

namespace orvel {

class Lumen;

// A view control placed in a form: the widget and the Lumen it implements.
struct ViewControl {
  QWidget* widget = nullptr;
  Lumen* lumen = nullptr;
};

// Which form a view is made for.
enum class ViewRole { Main, About };

// A file dialog's question. `filter` is "description|pattern" pairs joined by "|".
struct FileRequest {
  QWidget* owner = nullptr;
  QString title;
  QString filter;
  QString name;  // proposed file name
  // A row of choices shown under the file name (the caller's: lent to the dialog and given
  // back), or none.
  QWidget* options = nullptr;
  // A save dialog that knows which of the filters the user left chosen puts its index here
  // (0 for the first); one that does not leaves it.
  int* chosenFilter = nullptr;
};

enum class BoxIcon { None, Information, Warning, Critical, Question };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct MessageRequest {
  QWidget* owner = nullptr;
  BoxIcon icon = BoxIcon::None;
  QString title;
  QString text;
  BoxButtons buttons = BoxButtons::Ok;
  // A Yes/No question whose "Да" would lose work takes "Нет" on Enter.
  bool noByDefault = false;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The chosen file name, or nothing when the user cancels.
  virtual std::optional<QString> ChooseOpenFile(const FileRequest& request) = 0;
  virtual std::optional<QString> ChooseSaveFile(const FileRequest& request) = 0;
  // The chosen packed RGB colour (red + 256 green + 65536 blue), or nothing on cancel.
  virtual std::optional<int32_t> ChooseColor(QWidget* owner, int32_t start) = 0;
  // Shows a modal message box and returns the button the user took.
  virtual BoxAnswer MessageBox(const MessageRequest& request) = 0;
  // The hourglass while `busy`, the default pointer again after.
  virtual void SetBusyPointer(bool busy) = 0;
  // The folder of the running program.
  virtual std::filesystem::path ProgramFolder() = 0;
  // The user's data folder for the editor (where the recovery file lives); empty: none.
  virtual std::filesystem::path DataFolder() = 0;
  // Ends the program.
  virtual void Quit() = 0;
  // Makes a view control as a child of `parent`.
  virtual ViewControl MakeView(QWidget* parent, ViewRole role) = 0;
};

// The desktop's own dialogs, pointer, folder and GL views; one for the program.
Platform& QtPlatform();

// Shows the busy pointer for its lifetime, so every way out restores the default one.
class BusyPointer {
 public:
  explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.SetBusyPointer(true); }
  ~BusyPointer() { platform_.SetBusyPointer(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Platform& platform_;
};

}  // namespace orvel
