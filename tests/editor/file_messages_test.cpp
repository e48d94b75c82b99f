// The texts of failed Opens and Saves: every fault kind has its English and its Russian
// words, the Russian ones hold no English, and the faults the libraries really return read
// as the user should read them.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <cerrno>
#include <set>
#include <system_error>

#include "editor/FaultRussian.h"
#include "editor/FileMessages.h"
#include "export/AnimationFile.h"
#include "scene/AtomicWrite.h"
#include "scene/SceneCodec.h"
#include "tools/FaultExit.h"

namespace orvel {
namespace {

// Latin words a Russian text may hold: names of formats, programs and keys.
const std::set<QString> kNames = {"BMP",    "PNG", "JPEG", "GIF", "WebP", "WebM", "MP4", "ffmpeg",
                                  "OpenGL", "Del", "glTF", "OBJ", "STL",  "PLY",  "3MF"};

TEST(FaultTexts, EveryKindHasBothWordingsAndRussianHoldsOnlyNames) {
  const QRegularExpression placeholder(QStringLiteral("\\{[a-z]+\\}"));
  // A Latin word; extensions (".png") are names of file types and pass.
  const QRegularExpression latin(QStringLiteral("(?<![.\\w])[A-Za-z][A-Za-z0-9]*"));
  for (int i = 0; i < kFaultKinds; ++i) {
    const auto kind = FaultKind(i);
    SCOPED_TRACE(i);
    const char* english = FaultEnglishWording(kind);
    const char* russian = FaultRussianWording(kind);
    ASSERT_NE(english, nullptr);
    ASSERT_NE(russian, nullptr);
    EXPECT_GT(std::strlen(english), 0u);
    const QString r = QString::fromUtf8(russian);
    // The box names the file itself, and a library's English stays on standard error.
    EXPECT_FALSE(r.contains(QStringLiteral("{file}"))) << russian;
    EXPECT_FALSE(r.contains(QStringLiteral("{detail}"))) << russian;
    QString words = r;
    words.remove(placeholder);
    EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))) ||
                words == QString())
        << russian;
    for (auto m = latin.globalMatch(words); m.hasNext();) {
      const QString w = m.next().captured(0);
      EXPECT_TRUE(kNames.count(w)) << "\"" << w.toStdString() << "\" in " << russian;
    }
    // Every kind leads to one of the tool's exit codes.
    for (int step : {tool::kExitBadInput, tool::kExitWrite}) {
      const int code = tool::ExitCodeOf(kind, step);
      EXPECT_TRUE(code == tool::kExitBadInput || code == tool::kExitWrite ||
                  code == tool::kExitUsage || code == tool::kExitNoGL);
    }
  }
  EXPECT_EQ(FaultEnglishWording(FaultKind::kCount), nullptr);
  EXPECT_EQ(FaultRussianWording(FaultKind::kCount), nullptr);
}

TEST(FaultTexts, LibraryFaultsReadInRussian) {
  SceneRecord big;
  big.TextTable.Text[0] = std::string(103, 'a');
  auto good = EncodeScene(SceneRecord{}).value();
  auto negative = good;
  negative[17037] = 0xFF;
  negative[17038] = 0xFF;
  auto past = good;
  past[17037] = 0xFF;  // a text of 32767 bytes runs past the record
  past[17038] = 0x7F;
  struct Case {
    Fault fault;
    const char* russian;
    const char* english;
  } cases[] = {
      {DecodeScene(std::vector<uint8_t>{1, 2}).fault(), "это не файл сцены: он короче подписи",
       "not a scene file: too short for the signature"},
      {DecodeScene(std::vector<uint8_t>(good.begin(), good.begin() + 500)).fault(),
       "файл повреждён или это не файл сцены: он короче сцены",
       "not a scene file: it ends inside SphereTable.Z[22]"},
      {DecodeScene(negative).fault(), "файл повреждён: отрицательная длина текста", nullptr},
      {DecodeScene(past).fault(), "файл повреждён: длина текста выходит за конец файла", nullptr},
      {EncodeScene(big).fault(),
       "тексты занимают 103 байт, а в запись сцены помещается не больше 102. Чтобы сохранить "
       "сцену, сократите тексты: удалите длинные или лишние текстовые объекты (Del) и "
       "создайте их заново с текстом покороче — новый текст занимает место удалённого. Текст "
       "удалённого объекта считается, пока его место не займёт новый текст или пока не "
       "выбрана команда «Новый».",
       "the texts take 103 bytes, at most 102 fit in the scene record"},
      {WriteFileAtomically("/dev/null", std::vector<uint8_t>{1}).fault(), "это не обычный файл",
       "not a regular file"},
      {WriteFileAtomically("", std::vector<uint8_t>{1}).fault(), "не указано имя файла",
       "no file name"},
      // An unwritable folder names the cause once; the box names the file.
      {CheckAnimationOutput("/no/such/folder/a.gif", AnimationKind::kGif).fault(),
       "нет такого файла или папки",
       "cannot write \"/no/such/folder/a.gif\": No such file or directory"},
      {CheckAnimationOutput("/etc/passwd/", AnimationKind::kFrameFolder).fault(),
       "под этим именем уже есть файл, а кадры пишутся в папку", nullptr},
      // The common system causes in Russian; the others as the system says them.
      {Fault::System(ENOSPC), "на диске нет места", nullptr},
      {Fault::System(EACCES), "нет прав доступа", nullptr},
      {Fault::System(EPERM), "операция не разрешена", nullptr},
      {Fault::System(EROFS), "файловая система доступна только для чтения", nullptr},
      {Fault::System(EISDIR), "это папка", nullptr},
      {Fault::System(ENOTDIR), "это не папка", nullptr},
      {Fault::System(EFBIG), "файл слишком велик", nullptr},
      {Fault::System(EDQUOT), "превышена дисковая квота", nullptr},
      {Fault::System(EIO), "ошибка ввода-вывода", nullptr},
      {Fault::System(EMFILE), nullptr, nullptr},
      // A library's English words never reach the box.
      {Fault::Of(FaultKind::kAnimationEncoder).Field("GIF").Detail("Failed to write"),
       "не удалось закодировать кадры GIF", "GIF: Failed to write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FaultEnglish(c.fault));
    const std::string expected =
        c.russian ? c.russian : std::generic_category().message(c.fault.err);
    EXPECT_EQ(UserReason(c.fault).toStdString(), expected);
    if (c.english) {
      EXPECT_EQ(FaultEnglish(c.fault), c.english);
    }
  }
}

TEST(FaultTexts, TextsNameTheFileAndTheReason) {
  EXPECT_EQ(OpenFailedText("/x/b.3dx", Fault::System(ENOENT)).toStdString(),
            "Не удалось открыть «/x/b.3dx»: нет такого файла или папки");
  EXPECT_EQ(SaveFailedText("c.bmp", Fault::Of(FaultKind::kNotARegularFile)).toStdString(),
            "Не удалось сохранить «c.bmp»: это не обычный файл");
}

TEST(FaultTexts, TheRestoreQuestionNamesTheSceneAndWhenItWasKept) {
  const QDateTime kept(QDate(2027, 1, 3), QTime(23, 5));
  EXPECT_EQ(RestoreQuestion("/home/u/сад.3dx", kept).toStdString(),
            "Найдена несохранённая сцена «сад.3dx», сохранённая 03.01.2027 в 23:05, оставшаяся "
            "от прошлой работы редактора. Восстановить её?");
  EXPECT_EQ(RestoreQuestion({}, kept).toStdString(),
            "Найдена несохранённая сцена без имени, сохранённая 03.01.2027 в 23:05, оставшаяся от "
            "прошлой работы редактора. Восстановить её?");
}

TEST(FaultTexts, MissingVideoProgramLeadsToBadInput) {
  const Fault f = Fault::Of(FaultKind::kProgramMissing).Field("MP4");
  EXPECT_EQ(tool::ExitCodeOf(f.kind, tool::kExitWrite), tool::kExitBadInput);
  EXPECT_EQ(FaultRussian(f),
            "для записи MP4 нужна программа ffmpeg, а она не установлена. Установите её из "
            "пакета ffmpeg вашей системы или выберите WebP, GIF или папку кадров PNG.");
}

}  // namespace
}  // namespace orvel
