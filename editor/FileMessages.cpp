// File failure texts and the message boxes that show them.
#include "editor/FileMessages.h"

#include <regex>
#include <utility>

#include "editor/Platform.h"
#include "exchange/MeshWrite.h"
#include "exchange/ModelFolder.h"
#include "export/SaveViewBMP.h"
#include "scene/AtomicWrite.h"
#include "scene/ErrnoText.h"

namespace orvel {
namespace {

// The reasons the file layer makes itself, as patterns, and their Russian forms.
const std::pair<std::regex, const char*>* Translations(size_t& count) {
  static const std::pair<std::regex, const char*> table[] = {
      {std::regex("^not a scene file: too short for the signature$"),
       "это не файл сцены: он короче подписи"},
      // The field that failed is for standard error; the user is told what is wrong.
      {std::regex("^not a scene file: it ends inside (.+)$"),
       "файл повреждён или это не файл сцены: он короче сцены"},
      {std::regex(R"(^not a scene file: (.+) has a negative length \((-?[0-9]+)\)$)"),
       "файл повреждён: отрицательная длина текста"},
      {std::regex("^not a scene file: (.+) runs past the end of the record$"),
       "файл повреждён: длина текста выходит за конец файла"},
      {std::regex("^the texts take ([0-9]+) bytes, at most ([0-9]+) fit in the scene record$"),
       "тексты занимают $1 байт, а в запись сцены помещается не больше $2. Чтобы сохранить "
       "сцену, сократите тексты: удалите длинные или лишние текстовые объекты (Del) и "
       "создайте их заново с текстом покороче — новый текст занимает место удалённого. Текст "
       "удалённого объекта считается, пока его место не займёт новый текст или пока не "
       "выбрана команда «Новый»."},
      {std::regex(std::string("^") + kNotARegularFile + "$"), "это не обычный файл"},
      {std::regex(std::string("^") + mSaveBMP::kNoFileName + "$"), "не указано имя файла"},
      {std::regex(std::string("^") + mSaveBMP::kNothingToRead + "$"),
       "нет изображения для сохранения"},
      {std::regex(std::string("^") + mSaveBMP::kUnreadablePixels + "$"),
       "не удалось прочитать изображение вида"},
      {std::regex("^picture size must be positive$"), "нет изображения для сохранения"},
      {std::regex(std::string("^") + exchange::kNothingToExport + "$"),
       "в сцене нет объектов для экспорта"},
      {std::regex("^unknown format: the known extensions are (.+)$"),
       "неизвестный формат: экспорт знает расширения $1"},
      {std::regex("^picture too large for a BMP file$"),
       "изображение слишком велико для файла BMP"},
      {std::regex(std::string("^(.*)") + exchange::kOutsideModelFolder + "(.+)$"),
       "$1файл вне папки модели: $2"},
      {std::regex(std::string("^(.*)") + exchange::kLinkInModelFolder + "(.+)$"),
       "$1файл-ссылка рядом с моделью не читается: $2"},
  };
  count = std::size(table);
  return table;
}

}  // namespace

QString UserReason(const std::string& reason) {
  size_t count = 0;
  const auto* table = Translations(count);
  for (size_t i = 0; i < count; ++i) {
    if (std::regex_match(reason, table[i].first))
      return QString::fromStdString(std::regex_replace(reason, table[i].first, table[i].second));
  }
  // A common system cause in Russian; any other as the system says it.
  const std::string russian = RussianSystemReason(reason);
  if (russian != reason) return QString::fromStdString(russian);
  return QString::fromLocal8Bit(reason.c_str());
}

QString OpenFailedText(const QString& file, const std::string& reason) {
  return QStringLiteral("Не удалось открыть «%1»: %2").arg(file, UserReason(reason));
}

QString SaveFailedText(const QString& file, const std::string& reason) {
  return QStringLiteral("Не удалось сохранить «%1»: %2").arg(file, UserReason(reason));
}

void FileErrorBox(Platform& platform, QWidget* owner, const QString& text) {
  platform.MessageBox({owner, BoxIcon::Critical, kEditorTitle, text});
}

}  // namespace orvel
