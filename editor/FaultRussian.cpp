// The Russian wording of every fault kind.
#include "editor/FaultRussian.h"

#include <cerrno>

#include "scene/ErrnoText.h"

namespace orvel {
namespace {

// One row a kind, in the enum's order (checked below).
constexpr FaultWording kRussian[] = {
    // A library's text that has no kind yet: its English words go to standard error only.
    {FaultKind::kText, "внутренняя ошибка программы"},
    {FaultKind::kSystem, "{errno}"},
    {FaultKind::kCannotWrite, "{errno}"},
    {FaultKind::kNoFileName, "не указано имя файла"},
    {FaultKind::kNotARegularFile, "это не обычный файл"},
    {FaultKind::kSceneSignature, "это не файл сцены: он короче подписи"},
    // The field that failed is for standard error; the user is told what is wrong.
    {FaultKind::kSceneEndsInside, "файл повреждён или это не файл сцены: он короче сцены"},
    {FaultKind::kSceneNegativeText, "файл повреждён: отрицательная длина текста"},
    {FaultKind::kSceneTextPastEnd, "файл повреждён: длина текста выходит за конец файла"},
    {FaultKind::kSceneTextsTooLong,
     "тексты занимают {count} байт, а в запись сцены помещается не больше {limit}. Чтобы "
     "сохранить сцену, сократите тексты: удалите длинные или лишние текстовые объекты (Del) и "
     "создайте их заново с текстом покороче — новый текст занимает место удалённого. Текст "
     "удалённого объекта считается, пока его место не займёт новый текст или пока не выбрана "
     "команда «Новый»."},
    {FaultKind::kNothingToRead, "нет изображения для сохранения"},
    {FaultKind::kUnreadablePixels, "не удалось прочитать изображение вида"},
    {FaultKind::kNoPicture, "нет изображения для сохранения"},
    {FaultKind::kBmpTooLarge, "изображение слишком велико для файла BMP"},
    {FaultKind::kPictureNotPositive, "размер изображения {field} должен быть больше нуля"},
    {FaultKind::kPictureTooLarge,
     "размер изображения {field} больше допустимого: не больше {limit} пикселей по стороне"},
    {FaultKind::kSupersample, "сглаживание {count}× вне пределов: от 1× до {limit}×"},
    {FaultKind::kFramebufferTooSmall,
     "видеосистема (OpenGL) не может нарисовать кадр со стороной {count} пикселей"},
    {FaultKind::kGraphics, "не удалось нарисовать изображение: ошибка видеосистемы (OpenGL)"},
    {FaultKind::kPictureEncoder, "не удалось закодировать изображение {field}"},
    {FaultKind::kUnknownPictureType,
     "у имени нет расширения изображения: выберите тип файла или допишите .png, .jpg, .jpeg "
     "или .bmp"},
    {FaultKind::kUnknownAnimationType,
     "у имени нет расширения анимации: выберите тип файла или допишите .webp, .gif, .mp4 или "
     ".webm"},
    {FaultKind::kNoFolderName, "не указано имя папки для кадров"},
    {FaultKind::kFolderIsAFile, "под этим именем уже есть файл, а кадры пишутся в папку"},
    {FaultKind::kProgramMissing,
     "для записи {field} нужна программа ffmpeg, а она не установлена. Установите её из "
     "пакета ffmpeg вашей системы или выберите WebP, GIF или папку кадров PNG."},
    {FaultKind::kProgramStopped, "программа ffmpeg перестала принимать кадры"},
    {FaultKind::kProgramNotStarted, "не удалось запустить программу ffmpeg"},
    {FaultKind::kProgramFailed, "программе ffmpeg не удалось сделать видео"},
    {FaultKind::kNoTransparency,
     "в {field} нет прозрачности: снимите «Прозрачный фон» или выберите другой тип"},
    {FaultKind::kAnimationSize, "кадры {field} бывают от 1 до {limit} пикселей по стороне"},
    {FaultKind::kAnimationSpeed, "скорость должна быть больше 0 кадров в секунду"},
    {FaultKind::kNoFrames, "в анимации нет ни одного кадра"},
    {FaultKind::kFrameSize, "размер кадра не совпадает с размером анимации"},
    {FaultKind::kFrameShort, "в кадре меньше точек, чем требует его размер"},
    {FaultKind::kAnimationEncoder, "не удалось закодировать кадры {field}"},
    {FaultKind::kNothingToExport, "в сцене нет объектов для экспорта"},
    {FaultKind::kUnknownExportFormat, "неизвестный формат: экспорт знает расширения {field}"},
    {FaultKind::kExportScale, "масштаб должен быть числом больше 0"},
    {FaultKind::kMeshWriter, "не удалось записать файл {field}"},
    {FaultKind::kScaledCoordinate,
     "при этих единицах и масштабе координата {field} не помещается в числа файла"},
    {FaultKind::kNothingToFrame, "в сцене нет ни одного объекта, вписывать нечего"},
    {FaultKind::kVideoNotWhole,
     "видео, которое записала программа ffmpeg, неполное (может быть, на диске нет места)"},
    {FaultKind::kNotAMeshName, "у имени нет расширения файла модели"},
    {FaultKind::kCannotOpen, "{errno}"},
    {FaultKind::kCannotRead, "{errno}"},
    {FaultKind::kReadFolder, "это папка"},
    {FaultKind::kReadNotRegular, "это не обычный файл"},
    {FaultKind::kCutShort, "файл стал короче, пока его читали"},
    // Where in the file the rule was broken is for standard error.
    {FaultKind::kMeshContent, "файл повреждён или записан не по правилам формата {field}"},
    {FaultKind::kEmptyModelFile, "файл пуст"},
    {FaultKind::kNoTriangles,
     "в файле нет треугольников (только точки, линии или срезы, которые ничего не рисуют)"},
    {FaultKind::kNotEnoughMemory, "не хватает памяти, чтобы прочитать модель"},
    {FaultKind::kTooManyTriangles,
     "в модели больше {limit} треугольников, больше, чем можно загрузить"},
    {FaultKind::kTooManyNodes, "в модели больше {limit} частей, больше, чем можно загрузить"},
    {FaultKind::kNestedTooDeep, "части модели вложены глубже {limit} уровней"},
    {FaultKind::kModelTooLarge,
     "модель вместе с её файлами больше {limit} байт, больше, чем можно загрузить"},
    {FaultKind::kSideFileNoName, "у файла рядом с моделью нет имени"},
    {FaultKind::kOutsideModelFolder, "файл вне папки модели: {field}"},
    {FaultKind::kLinkInModelFolder, "файл-ссылка рядом с моделью не читается: {field}"},
    {FaultKind::kSideFileTooLarge,
     "файл {field} рядом с моделью слишком велик ({count} байт), столько загрузить нельзя"},
    {FaultKind::kSideFileMissing, "нет файла {field} рядом с моделью"},
    {FaultKind::kCancelled, "отменено"},
};

// Turns a fault into the sentence a user reads, in two steps: the fault's kind picks a row of
// kRussian, then FillFaultWording puts the fault's own values into that row's placeholders, such
// as {field} or {limit}. RussianSystemText supplies the words for {errno}. This check ties the
// table to the enum while compiling: a kind added, dropped or moved without the same change to the
// rows stops the build. A new kind therefore needs its wording here at the matching position.
static_assert(InKindOrder(kRussian), "one Russian wording a fault kind, in the enum's order");

}  // namespace

// Gives the raw wording with its placeholders still in it, so the result is not ready to show:
// kSupersample yields "сглаживание {count}× вне пределов: от 1× до {limit}×", which still has to
// go through FillFaultWording. The caller does not own the text and must test it for null before
// use, as FaultRussian does.
const char* FaultRussianWording(FaultKind kind) { return WordingOf(kRussian, kind); }

// Works on a plain errno value and knows nothing of fault kinds, so it can also be used where
// there is a system error but no Fault. FaultRussian passes its result on as the text for {errno},
// which for kSystem, kCannotWrite, kCannotOpen and kCannotRead is the whole wording.
std::string RussianSystemText(int err) {
  const std::string russian = RussianErrnoText(err);
  // An empty string from RussianErrnoText means it has no Russian words for this code. ErrnoText
  // then answers instead, so the user may read a reason in another language, but does not get a
  // message that ends without one.
  return russian.empty() ? ErrnoText(err) : russian;
}

// Combines the row's wording, the fault's values and the system's text into one string. A
// kSupersample fault with a count of 20 and a limit of 8, for example, becomes "сглаживание 20×
// вне пределов: от 1× до 8×".
std::string FaultRussian(const Fault& f) {
  const char* wording = FaultRussianWording(f.kind);
  // A kind without a row, such as kCount, gives null, which must not reach FillFaultWording as a
  // wording. The kText row stands in, so the user reads "внутренняя ошибка программы". That row is
  // in the table, so the second lookup needs no test of its own.
  if (!wording) wording = FaultRussianWording(FaultKind::kText);
  // A fault may carry no system error, and then err is 0, which as an errno value means success.
  // EIO replaces it so that a "{errno}" wording tells of an input/output error, not of success.
  // The system text is looked up for every fault, even where the wording has no {errno} to put it
  // in.
  return FillFaultWording(wording, f, RussianSystemText(f.err ? f.err : EIO));
}

}  // namespace orvel
