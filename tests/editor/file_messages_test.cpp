// The texts of failed Opens and Saves: every reason the file layer makes itself reads in
// Russian, the system's texts stay as they are.
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "editor/FileMessages.h"
#include "exchange/ModelFolder.h"
#include "export/SaveViewBMP.h"
#include "scene/AtomicWrite.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"

namespace orvel {
namespace {

TEST(FileMessages, ProgramReasonsAreRussian) {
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
    std::string reason;
    const char* russian;
  } cases[] = {
      {DecodeScene(std::vector<uint8_t>{1, 2}).error(), "это не файл сцены: он короче подписи"},
      {DecodeScene(std::vector<uint8_t>(good.begin(), good.begin() + 500)).error(),
       "файл повреждён или это не файл сцены: он короче сцены"},
      {DecodeScene(negative).error(), "файл повреждён: отрицательная длина текста"},
      {DecodeScene(past).error(), "файл повреждён: длина текста выходит за конец файла"},
      {EncodeScene(big).error(),
       "тексты занимают 103 байт, а в запись сцены помещается не больше 102. Чтобы сохранить "
       "сцену, сократите тексты: удалите длинные или лишние текстовые объекты (Del) и "
       "создайте их заново с текстом покороче — новый текст занимает место удалённого. Текст "
       "удалённого объекта считается, пока его место не займёт новый текст или пока не "
       "выбрана команда «Новый»."},
      {kNotARegularFile, "это не обычный файл"},
      {mSaveBMP::kNoFileName, "не указано имя файла"},
      {mSaveBMP::kNothingToRead, "нет изображения для сохранения"},
      {exchange::SideNameRefusal("../private_key.txt"),
       "файл вне папки модели: ../private_key.txt"},
      {"/m/a.gltf: " + exchange::SideNameRefusal("/etc/shadow"),
       "/m/a.gltf: файл вне папки модели: /etc/shadow"},
      {std::string(exchange::kLinkInModelFolder) + "key.bin",
       "файл-ссылка рядом с моделью не читается: key.bin"},
      // The common system causes in Russian, also at the end of a longer reason; the
      // others as the system says them.
      {std::generic_category().message(ENOSPC), "на диске нет места"},
      {std::generic_category().message(EACCES), "нет прав доступа"},
      {std::generic_category().message(EPERM), "операция не разрешена"},
      {std::generic_category().message(EROFS), "файловая система доступна только для чтения"},
      {std::generic_category().message(ENOENT), "нет такого файла или папки"},
      {std::generic_category().message(EISDIR), "это папка"},
      {std::generic_category().message(ENOTDIR), "это не папка"},
      {std::generic_category().message(EFBIG), "файл слишком велик"},
      {std::generic_category().message(EDQUOT), "превышена дисковая квота"},
      {std::generic_category().message(EIO), "ошибка ввода-вывода"},
      {"cannot create /x: " + std::generic_category().message(ENOSPC),
       "cannot create /x: на диске нет места"},
      {std::generic_category().message(EMFILE), nullptr},
      {std::generic_category().message(EXDEV), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const QString expected =
        c.russian ? QString::fromUtf8(c.russian) : QString::fromStdString(c.reason);
    EXPECT_EQ(UserReason(c.reason).toStdString(), expected.toStdString());
  }
}

TEST(FileMessages, TextsNameTheFileAndTheReason) {
  EXPECT_EQ(OpenFailedText("/x/b.3dx", std::generic_category().message(ENOENT)).toStdString(),
            "Не удалось открыть «/x/b.3dx»: нет такого файла или папки");
  EXPECT_EQ(SaveFailedText("c.bmp", kNotARegularFile).toStdString(),
            "Не удалось сохранить «c.bmp»: это не обычный файл");
}

}  // namespace
}  // namespace orvel
