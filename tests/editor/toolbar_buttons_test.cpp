// The toolbar's buttons: their order, keys, tooltips, icons and the two-state button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include "editor/Toolbar.h"

namespace {

// Fills a fresh QToolBar through orvel::FillToolbar in every test and checks the result against
// what users see. kButtons holds the expected key and tooltip of each button in bar order, and the
// first test walks it in step with the returned actions. The others look buttons up by key with
// FindButton, or draw the icon of each ToolbarRows key and compare the pictures.
struct Expected {
  const char* key;
  const char* tooltip;
};

// Position matters: row i is compared with action i. Texts are compared letter for letter, so a
// change to a key or tooltip in the toolbar must be made here too.
const Expected kButtons[] = {
    {"new", "Создать новый файл"},
    {"Open", "Открыть существующий файл"},
    {"save", "Сохранить файл"},
    {"", "Работа с обьектами"},
    {"zoomin", "Увеличить изображение"},
    {"zoomout", "Уменьшить изображение"},
    {"color", "Выбрать цвет текушего обьекта"},
    {"box", "Нарисовать куб"},
    {"sphere", "Нарисовать сферу"},
    {"cone", "Нарисовать конус"},
    {"cylinder", "Нарисовать цилиндер"},
    {"куб", ""},
    {"Icosahedron", "Нарисовать многогранник"},
    {"Tetrahedron", "Нарисовать тетрохорд"},
    {"Torys", "нарисовать кольцо"},
    {"text", "Отобразить обьемный текст"},
    {"camer", "Вращение"},
};

TEST(ToolbarButtons, InOrderWithKeysAndTooltips) {
  QToolBar bar;
  const auto actions = orvel::FillToolbar(bar);
  // An assert, because the loop below indexes kButtons by the number of actions and would read
  // past its end if there were more.
  ASSERT_EQ(actions.size(), std::size(kButtons));
  for (size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(orvel::ButtonKey(actions[i]), QString::fromUtf8(kButtons[i].key));
    EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(kButtons[i].tooltip));
    EXPECT_FALSE(actions[i]->icon().isNull());
    EXPECT_EQ(actions[i]->isCheckable(), std::string(kButtons[i].key) == "camer");
  }
  // The buttons keep that order on the bar, separators aside.
  std::vector<QAction*> onBar;
  for (QAction* a : bar.actions())
    if (!a->isSeparator()) onBar.push_back(a);
  EXPECT_EQ(onBar, actions);
}

TEST(ToolbarButtons, CamerStartsUp) {
  QToolBar bar;
  orvel::FillToolbar(bar);
  QAction* camer = orvel::FindButton(bar, "camer");
  ASSERT_NE(camer, nullptr);
  EXPECT_FALSE(camer->isChecked());
}

TEST(ToolbarButtons, KeysAreFoundExactlyCaseIncluded) {
  QToolBar bar;
  orvel::FillToolbar(bar);
  EXPECT_NE(orvel::FindButton(bar, "Open"), nullptr);
  EXPECT_EQ(orvel::FindButton(bar, "open"), nullptr);
  EXPECT_EQ(orvel::FindButton(bar, "torys"), nullptr);
  EXPECT_NE(orvel::FindButton(bar, QString::fromUtf8("куб")), nullptr);
  // The box and куб buttons must be two distinct actions.
  EXPECT_NE(orvel::FindButton(bar, QString::fromUtf8("куб")), orvel::FindButton(bar, "box"));
}

TEST(ToolbarButtons, EveryKeyHasItsOwnIcon) {
  // Each drawn icon differs from the others, so the buttons can be told apart.
  std::vector<QImage> images;
  for (const auto& b : orvel::ToolbarRows())
    images.push_back(orvel::ILTree::Item(QString::fromUtf8(b.key)).pixmap(16, 16).toImage());
  // Starting j at i + 1 compares each pair once and never an icon with itself.
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i], images[j]) << i << " " << j;
}

}  // namespace
