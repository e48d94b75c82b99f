// System error texts and their Russian forms.
#include "scene/ErrnoText.h"

#include <cerrno>
#include <system_error>

namespace orvel {
namespace {

// Turns errno values into words: the standard library's generic category supplies the system text,
// while the Russian wording comes from a small fixed table searched row by row.
struct Russian {
  int err;
  const char* text;
};

// Row order carries no meaning, since the lookup compares `err`; if a number were listed twice,
// the first row would win.
constexpr Russian kRussian[] = {
    {ENOSPC, "на диске нет места"},
    {EACCES, "нет прав доступа"},
    {EPERM, "операция не разрешена"},
    {EROFS, "файловая система доступна только для чтения"},
    {ENOENT, "нет такого файла или папки"},
    {EISDIR, "это папка"},
    {ENOTDIR, "это не папка"},
    {EFBIG, "файл слишком велик"},
    {EDQUOT, "превышена дисковая квота"},
    {EIO, "ошибка ввода-вывода"},
};

}  // namespace

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::string RussianErrnoText(int err) {
  for (const Russian& r : kRussian)
    if (r.err == err) return r.text;
  return {};
}

}  // namespace orvel
