// The main window's design state, its layout on resize, the tool panel's show/hide and
// scrolling, the mouse read-out and leaving the program.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "editor/MenuTable.h"
#include "editor/frmColor.h"
#include "forms/FormUnits.h"
#include "tests/editor/MainFormFixture.h"

namespace orvel::testing {
namespace {

using MainWindow = MainFormFixture;

// Checks one form per test through its public members and the fixture around it: `view` stands in
// for the 3D view and passes events to the form, `log` records drawing calls, and `ended` counts
// requests to end the program. The first tests read the design state from tables of member
// pointers, with positions in twips. The layout tests first call ShowAt, because the layout
// follows from resize events and these need a shown window. They then compare positions with
// formulas built from the form's current size, so no screen resolution is assumed.
TEST_F(MainWindow, CaptionStatusAndDialogDesignValues) {
  EXPECT_EQ(form->windowTitle(), "3D ORVEL");
  EXPECT_EQ(form->StatusPanelText(1), "Вид: Перспектива");
  EXPECT_EQ(form->StatusPanelText(2), "");
  EXPECT_EQ(form->StatusPanelText(3), "");
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
  // The part before the bar is the description and the part after it the pattern. Qt wants the
  // pattern in brackets after the description, so "(*.3dx)" appears twice here.
  EXPECT_EQ(CommonDialog::QtNameFilter(form->CommonDialog1.Filter), "3D file(*.3dx) (*.3dx)");
  EXPECT_TRUE(form->Toolbar1->actions().isEmpty());
  EXPECT_EQ(form->TwipGeometry(form->Toolbar1).height(), 330);
  // This is the design position, before any layout has run. Once the form is resized, the x of
  // 8400 gives way to one worked out from the window's width.
  EXPECT_EQ(form->TwipGeometry(form->Pic1), QRect(8400, 360, 3495, 9375));
  EXPECT_EQ(form->TwipGeometry(form->Picture2), QRect(0, 360, 855, 255));
}

// Later tests rely on this link: they call `view.events` to play the view's part and then read the
// result from the form.
TEST_F(MainWindow, ViewEventsComeToTheForm) { EXPECT_EQ(view.events, form.get()); }

// One table row. Bars and labels are pointers to members, so a row names a widget without holding
// one and is applied to the current test's form with `.*`.
struct BarCase {
  const char* name;
  QScrollBar* frmMain::*bar;
  Qt::Orientation orientation;
  int min, max, value;
  QLabel* frmMain::*label;
  // Captions are written out because the scale differs between bars: 150 shows as "150", 100 as
  // "1", 600 on HScroll2 also as "1", and -10 on HScroll6 as "-1".
  const char* caption;
};

TEST_F(MainWindow, PanelBarsHaveTheirRangesDesignValuesAndCaptions) {
  const BarCase cases[] = {
      {"VScroll1", &frmMain::VScroll1, Qt::Vertical, 0, 300, 150, &frmMain::Label3, "150"},
      {"VScroll2", &frmMain::VScroll2, Qt::Vertical, 0, 300, 150, &frmMain::Label4, "150"},
      {"VScroll3", &frmMain::VScroll3, Qt::Vertical, 0, 300, 150, &frmMain::Label5, "150"},
      {"HScrollR", &frmMain::HScrollR, Qt::Horizontal, 0, 1200, 100, &frmMain::Label7, "1"},
      {"HScroll1", &frmMain::HScroll1, Qt::Horizontal, 0, 1200, 100, &frmMain::Label8, "1"},
      {"HScroll2", &frmMain::HScroll2, Qt::Horizontal, 0, 1200, 600, &frmMain::Label9, "1"},
      {"HScroll9", &frmMain::HScroll9, Qt::Horizontal, 0, 100, 4, &frmMain::Label22, "4"},
      {"HScroll3", &frmMain::HScroll3, Qt::Horizontal, 0, 1200, 100, &frmMain::Label15, "1"},
      {"HScroll4", &frmMain::HScroll4, Qt::Horizontal, 0, 1200, 100, &frmMain::Label16, "1"},
      {"HScroll5", &frmMain::HScroll5, Qt::Horizontal, 0, 1200, 100, &frmMain::Label17, "1"},
      {"VScroll4", &frmMain::VScroll4, Qt::Vertical, 0, 3000, 0, &frmMain::Label12, "0"},
      {"VScroll5", &frmMain::VScroll5, Qt::Vertical, 0, 3000, 0, &frmMain::Label13, "0"},
      {"VScroll6", &frmMain::VScroll6, Qt::Vertical, 0, 3000, 0, &frmMain::Label14, "0"},
      {"HScroll6", &frmMain::HScroll6, Qt::Horizontal, -300, 300, -10, &frmMain::Label18, "-1"},
      {"HScroll7", &frmMain::HScroll7, Qt::Horizontal, -300, 300, 30, &frmMain::Label19, "3"},
      {"HScroll8", &frmMain::HScroll8, Qt::Horizontal, -300, 300, 100, &frmMain::Label20, "10"},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    QScrollBar* bar = (*form).*c.bar;
    EXPECT_EQ(bar->orientation(), c.orientation);
    EXPECT_EQ(bar->minimum(), c.min);
    EXPECT_EQ(bar->maximum(), c.max);
    EXPECT_EQ(bar->value(), c.value);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 1);
    // The outer brackets are needed: `->` binds tighter than `.*`, so without them the call would
    // apply to the member pointer and not to the label.
    EXPECT_EQ(((*form).*c.label)->text(), c.caption);
  }
  for (QScrollBar* spinner : {form->VScroll7, form->VScroll8}) {
    EXPECT_EQ(spinner->orientation(), Qt::Vertical);
    EXPECT_EQ(spinner->minimum(), 0);
    EXPECT_EQ(spinner->maximum(), 100);
    EXPECT_EQ(spinner->value(), 84);
    EXPECT_EQ(form->TwipGeometry(spinner).size(), QSize(255, 255));
    // Two arrows and no thumb: the picture does not move with the value, also where the
    // screen's resolution gives the spinner room for a track.
    const int value = spinner->value();
    const QSize size = spinner->size();
    // At the design size of 255 by 255 twips the arrows may leave no space between them. Four
    // times the height gives a thumb somewhere to appear if the style draws one.
    spinner->resize(size.width(), size.height() * 4);
    // The two pictures are taken at the ends of the range, 0 and 100, where a thumb's positions
    // would lie farthest apart.
    spinner->setValue(0);
    const QImage low = spinner->grab().toImage();
    spinner->setValue(100);
    const QImage high = spinner->grab().toImage();
    spinner->setValue(value);
    spinner->resize(size);
    EXPECT_EQ(low, high) << "the spinner shows a thumb";
  }
  EXPECT_EQ(form->ScrlAll->minimum(), -500);
  EXPECT_EQ(form->ScrlAll->maximum(), 500);
  // One unit of this bar moves the panel by 10 twips, so an arrow click of 10 units moves it by
  // 100 and the full range reaches 5000 twips either way.
  EXPECT_EQ(form->ScrlAll->singleStep(), 10);
  EXPECT_EQ(form->ScrlAll->orientation(), Qt::Vertical);
}

TEST_F(MainWindow, TextsListsFramesAndHighlightsAtStart) {
  EXPECT_EQ(form->txtAngel->text(), "0");
  EXPECT_EQ(form->txt3dtext->text(), "Text");
  EXPECT_FALSE(form->txt3dtext->isEnabled());
  EXPECT_EQ(form->Text1->text(), "16");
  EXPECT_EQ(form->Text2->text(), "16");
  const QStringList kinds = {"Сфера",        "Конус",     "куб",   "цилиндр",
                             "многогранник", "тетрохорд", "Текст", "Кольцо"};
  ASSERT_EQ(form->ComboTupe->count(), kinds.size());
  for (int i = 0; i < kinds.size(); ++i) EXPECT_EQ(form->ComboTupe->itemText(i), kinds[i]);
  // No kind is chosen at the start, although the list is filled. A Qt combo box normally selects
  // the first item added to it, so the form has to clear the selection itself.
  EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
  EXPECT_FALSE(form->ComboTupe->isEditable());
  EXPECT_EQ(form->ComboNumber->count(), 0);

  const char* captions[7] = {"Размеры", "Координаты",     "Поворот", "Текст",
                             "Камера",  "Выбор обьектов", "Ребра"};
  const QRect frames[7] = {{120, 120, 3255, 2175},   {120, 2400, 1695, 2655},
                           {1920, 2400, 1455, 2655}, {120, 5160, 3255, 615},
                           {120, 5880, 3255, 1335},  {120, 7320, 3255, 1095},
                           {120, 8520, 3255, 675}};
  // Each highlight encloses the frame of the same index. The first frame spans 120 to 3375 across
  // and its shape 90 to 3410, so 30 twips show on the left and 35 on the right. A frame that is
  // moved or resized needs its shape changed with it.
  const QRect shapes[7] = {{90, 90, 3320, 2250},  {90, 2370, 1755, 2730}, {1890, 2370, 1535, 2735},
                           {90, 5130, 3330, 690}, {90, 5850, 3330, 1410}, {90, 7275, 3330, 1200},
                           {90, 8475, 3330, 780}};
  QWidget* shapeWidgets[7] = {form->Shape1, form->Shape2, form->Shape3, form->Shape4,
                              form->Shape5, form->Shape6, form->Shape7};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form->Frames[i]->title(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(form->TwipGeometry(form->Frames[i]), frames[i]);
    EXPECT_EQ(form->TwipGeometry(shapeWidgets[i]), shapes[i]);
    // isHidden reads the widget's own flag. isVisible would also be false for a child of a window
    // that is not on screen, so it could not tell a hidden highlight from one left switched on.
    EXPECT_TRUE(shapeWidgets[i]->isHidden());
    EXPECT_EQ(shapeWidgets[i]->parentWidget(), form->Pic1);
  }
}

// An empty `key` is a demand too: the item must have no shortcut at all.
struct MenuCase {
  QAction* frmMain::*item;
  const char* text;
  QKeySequence key;
  bool checked, visible;
};

TEST_F(MainWindow, MenusHoldTheirItemsShortcutsAndStartStates) {
  const QList<QAction*> top = form->menuBar()->actions();
  // An assertion and not an expectation, because the lines below index the list up to 3.
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[0]->text(), "Файл");
  EXPECT_EQ(top[1]->text(), "Правка");
  EXPECT_EQ(top[2]->text(), "Просмотр");
  EXPECT_EQ(top[3]->text(), "Помощ");

  const MenuCase items[] = {
      {&frmMain::mnuFileNew, "Новый", QKeySequence(Qt::CTRL | Qt::Key_N), false, true},
      {&frmMain::mnuFileOpen, "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O), false, true},
      {&frmMain::mnuLoadModel, "Загрузить модель", {}, false, true},
      {&frmMain::mnufileSave, "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), false, true},
      {&frmMain::mnuFileSaveAs, "Сохранить как…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
       false, true},
      {&frmMain::mnuFExportModel, "Экспорт модели…", {}, false, true},
      {&frmMain::mnuFSaveBMP, "Сохранить как BMP", {}, false, true},
      {&frmMain::mnuFExportImage, "Экспорт изображения…", {}, false, true},
      {&frmMain::mnuFExportAnimation, "Экспорт анимации…", {}, false, true},
      {&frmMain::mnuScreenSave, "Создать заставку", {}, false, false},
      {&frmMain::mnuFileExit, "Выход", {}, false, true},
      {&frmMain::mnuESolid, "Каркас", QKeySequence(Qt::Key_F3), true, true},
      {&frmMain::mnuEMove, "Удалить", QKeySequence(Qt::Key_Delete), false, true},
      {&frmMain::mnuEUndo, "Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z), false, true},
      {&frmMain::mnuERedo, "Повторить", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false,
       true},
      {&frmMain::mnuVИнструменты, "Инструменты", QKeySequence(Qt::Key_F2), true, true},
      {&frmMain::mnuVGrids, "Сетка", {}, true, true},
      {&frmMain::mnuEBackColor, "Задний цвет", {}, false, true},
      {&frmMain::mnuHAbout, "Об авторе", {}, false, true},
  };
  for (const MenuCase& c : items) {
    QAction* a = (*form).*c.item;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
    // shortcut() gives just the first of an action's keys. The second key of mnuERedo, Ctrl+Y, is
    // therefore checked apart, through shortcuts().
    EXPECT_EQ(a->shortcut(), c.key);
    EXPECT_EQ(a->isChecked(), c.checked);
    EXPECT_EQ(a->isVisible(), c.visible);
  }
  EXPECT_TRUE(form->mnusep5->isSeparator());
  EXPECT_FALSE(form->mnusep5->isVisible());
  // Comparing whole lists of pointers fixes the order as well as the contents. Hidden entries such
  // as mnusep5 and mnuScreenSave keep their place, and a submenu is present as its menuAction().
  EXPECT_EQ(
      form->mnuFile->actions(),
      (QList<QAction*>{form->mnuFileNew, form->mnuFileOpen, form->mnuLoadModel, form->mnufileSave,
                       form->mnuFileSaveAs, form->mnuFExportModel, form->mnuFSaveBMP,
                       form->mnuFExportImage, form->mnuFExportAnimation, form->mnusep5,
                       form->mnuScreenSave, form->mnufileSep1, form->mnuFileRecent->menuAction(),
                       form->mnuFileSep2, form->mnuFileExit}));
  EXPECT_TRUE(form->mnuFileSep2->isSeparator());
  EXPECT_TRUE(form->mnuFileSep2->isVisible());
  EXPECT_EQ(form->mnuFileRecent->title(), "Недавние файлы");
  EXPECT_EQ(form->mnuEdit->actions(),
            (QList<QAction*>{form->mnuESolid, form->mnusep4, form->mnuEMove, form->mnuESep5,
                             form->mnuEUndo, form->mnuERedo}));
  EXPECT_EQ(form->mnuERedo->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                 QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  // Nothing to undo or redo at the start.
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
  EXPECT_FALSE(form->mnuERedo->isEnabled());
  EXPECT_EQ(
      form->mnuView->actions(),
      (QList<QAction*>{form->mnuVИнструменты, form->mnusep3, form->mnuWindowView->menuAction(),
                       form->mnuVSep2, form->mnuVGrids, form->mnuEBackColor}));
  EXPECT_EQ(form->mnuWindowView->title(), "Вид");

  const QList<QAction*> views = form->mnuWindowView->actions();
  const char* names[7] = {"С верху", "С права", "С переди",   "С лева",
                          "С зади",  "С низу",  "Перспектива"};
  // The keys are not an unbroken run: F10 is left out between F9 and F11, so a key cannot be
  // worked out from the index.
  const Qt::Key keys[7] = {Qt::Key_F5, Qt::Key_F6,  Qt::Key_F7, Qt::Key_F8,
                           Qt::Key_F9, Qt::Key_F11, Qt::Key_F12};
  ASSERT_EQ(views.size(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(views[i]->text(), QString::fromUtf8(names[i]));
    EXPECT_EQ(views[i]->shortcut(), QKeySequence(keys[i]));
  }
  EXPECT_EQ(views[0], form->mnuVTop);
  EXPECT_EQ(views[6], form->mnuVPerpsective);
}

TEST_F(MainWindow, EachMenuRowIsItsMemberAndCarriesItsName) {
  // The menu table makes every menu, item and separator once, each in the member it names.
  QSet<const QObject*> seen;
  for (const MenuRow& row : MenuRows()) {
    SCOPED_TRACE(row.name);
    // `entry` decides which of the row's two member pointers applies: `menu` for a menu, `action`
    // for items and separators. The cast gives both branches the common type QObject.
    const QObject* made = row.entry == MenuEntry::Menu ? static_cast<QObject*>((*form).*row.menu)
                                                       : (*form).*row.action;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QString::fromUtf8(row.name));
    // Objects are compared by address, so two rows that name the same member fail here at the
    // second one, even if the table is otherwise complete.
    EXPECT_FALSE(seen.contains(made));
    seen.insert(made);
  }
  EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("mnuVИнструменты")), form->mnuVИнструменты);
}

TEST_F(MainWindow, CommandItemsDoNothingOnTheBareForm) {
  // Their commands are connected by the command layer; on the bare form a click changes
  // neither the scene nor the window.
  const SceneRecord before = Scene;
  for (QAction* a : {form->mnuFileNew, form->mnuFileOpen, form->mnuLoadModel, form->mnufileSave,
                     form->mnuFSaveBMP, form->mnuScreenSave, form->mnuEMove, form->mnuHAbout}) {
    a->trigger();
  }
  // `before` is a copy taken ahead of the clicks, so this compares the whole scene record and not
  // selected fields.
  EXPECT_EQ(Scene, before);
  EXPECT_EQ(ended, 0);
}

// Shows the form at a size and waits until it is on screen, its resizes delivered.
void ShowAt(frmMain& form, int w, int h) {
  form.resize(w, h);
  form.show();
  // ASSERT macros return without a value when they fail, so this helper has to return void.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The window can count as exposed while a resize event is still queued. Without this the tests
  // might read positions from before the layout.
  QCoreApplication::processEvents();
}

TEST_F(MainWindow, ResizeLaysOutViewPanelAndScrollBar) {
  ShowAt(*form, 1000, 700);
  const int W = form->OuterWidthTwips();
  const int SH = form->ClientHeightTwips();
  ASSERT_GT(SH, 0);
  // The three parts join without a gap. With W at 15000 the view spans 0 to 11105, the 3495 wide
  // panel 11105 to 14600, and the scroll bar starts at 14600, which is W - 400.
  EXPECT_EQ(form->TwipGeometry(form->Lumen1Widget), QRect(0, 380, W - 3495 - 400, SH - 400));
  EXPECT_EQ(form->TwipGeometry(form->Pic1), QRect(W - 3495 - 400, 360, 3495, 9375));
  EXPECT_EQ(form->TwipGeometry(form->ScrlAll), QRect(W - 400, 360, 255, SH - 650));
  EXPECT_EQ(form->PanelTop, 360);
  // The pixels follow the twips.
  EXPECT_EQ(form->Lumen1Widget->geometry(), TwipRect(0, 380, W - 3495 - 400, SH - 400));

  form->resize(1200, 800);
  QCoreApplication::processEvents();
  const int W2 = form->OuterWidthTwips();
  // Guards the two checks below: if the width had not changed, the old layout would satisfy them
  // too.
  EXPECT_NE(W2, W);
  EXPECT_EQ(form->TwipGeometry(form->Lumen1Widget).width(), W2 - 3495 - 400);
  EXPECT_EQ(form->TwipGeometry(form->Pic1).x(), W2 - 3495 - 400);
}

TEST_F(MainWindow, HidingAndShowingThePanelMovesTheView) {
  ShowAt(*form, 1000, 700);
  const int W = form->OuterWidthTwips();
  const int SH = form->ClientHeightTwips();
  const QRect afterResize = form->TwipGeometry(form->Lumen1Widget);

  form->mnuVИнструменты->trigger();
  EXPECT_FALSE(form->mnuVИнструменты->isChecked());
  EXPECT_TRUE(form->Pic1->isHidden());
  EXPECT_TRUE(form->ScrlAll->isHidden());
  // With the panel gone the view takes the client width, not the outer width used by the resize
  // layout, and the full client height.
  EXPECT_EQ(form->TwipGeometry(form->Lumen1Widget), QRect(0, 380, form->ClientWidthTwips(), SH));

  form->mnuVИнструменты->trigger();
  EXPECT_TRUE(form->mnuVИнструменты->isChecked());
  EXPECT_FALSE(form->Pic1->isHidden());
  EXPECT_FALSE(form->ScrlAll->isHidden());
  const QRect shown = form->TwipGeometry(form->Lumen1Widget);
  // Showing the panel again reserves 450 and 530 twips where a resize reserves 400 and 400. The
  // view therefore comes back 50 narrower and 130 lower in height than before, until the next
  // resize. W and SH still hold because the window's size did not change.
  EXPECT_EQ(shown, QRect(0, 380, W - 3495 - 450, SH - 530));
  EXPECT_EQ(afterResize.width() - shown.width(), 50);
  EXPECT_EQ(afterResize.height() - shown.height(), 130);
}

TEST_F(MainWindow, ResizeWhileHiddenLeavesRoomForThePanel) {
  ShowAt(*form, 1000, 700);
  form->mnuVИнструменты->trigger();
  form->resize(1100, 720);
  QCoreApplication::processEvents();
  // The resize layout does not look at whether the panel is hidden: it subtracts the panel's 3495
  // and the bar's 400 all the same, and it does not bring the panel back.
  EXPECT_EQ(form->TwipGeometry(form->Lumen1Widget).width(), form->OuterWidthTwips() - 3495 - 400);
  EXPECT_TRUE(form->Pic1->isHidden());
  EXPECT_FALSE(form->mnuVИнструменты->isChecked());
}

TEST_F(MainWindow, ScrollingMovesThePanelFromPanelTop) {
  ShowAt(*form, 1000, 700);
  form->ScrlAll->setValue(-500);
  // The panel's top is PanelTop plus ten times the bar's value, here 360 - 500 * 10.
  EXPECT_EQ(form->TwipGeometry(form->Pic1).y(), 360 - 5000);
  form->ScrlAll->setValue(500);
  EXPECT_EQ(form->TwipGeometry(form->Pic1).y(), 360 + 5000);
  form->ScrlAll->setValue(0);
  EXPECT_EQ(form->TwipGeometry(form->Pic1).y(), 360);

  // A resize takes the scrolled top as the new base.
  form->ScrlAll->setValue(30);
  form->resize(1050, 700);
  QCoreApplication::processEvents();
  // The bar stood at 30, so the panel's top was 360 + 300 = 660 when the resize came. From there a
  // value of -10 gives 660 - 100 = 560.
  EXPECT_EQ(form->PanelTop, 660);
  form->ScrlAll->setValue(-10);
  EXPECT_EQ(form->TwipGeometry(form->Pic1).y(), 560);
}

TEST_F(MainWindow, MinimisedFormKeepsItsLayout) {
  ShowAt(*form, 1000, 700);
  form->ScrlAll->setValue(20);
  form->setWindowState(Qt::WindowMinimized);
  // Called directly, so the check does not depend on the window system sending a resize. The panel
  // is scrolled to 360 + 200 = 560 at this point, and a layout that ignored the minimised state
  // would take that as the new PanelTop.
  form->Form_Resize();
  EXPECT_EQ(form->PanelTop, 360);
}

TEST_F(MainWindow, MouseReadOutShowsXAndY) {
  view.events->MouseMove(1, 0, 1.5f, -2.25f);
  EXPECT_EQ(form->StatusPanelText(2), "X= 1.5");
  EXPECT_EQ(form->StatusPanelText(3), "Y= -2.25");
  view.events->MouseMove(0, 0, 120.f, 7.f);
  // Whole numbers show neither a decimal point nor trailing zeros.
  EXPECT_EQ(form->StatusPanelText(2), "X= 120");
  EXPECT_EQ(form->StatusPanelText(3), "Y= 7");
}

TEST_F(MainWindow, MouseReadOutUsesTheUsersDecimalSeparator) {
  QLocale::setDefault(QLocale(QLocale::German));
  // The form already existed when the default locale changed, so the separator has to be looked up
  // on use and not kept from construction.
  EXPECT_EQ(form->DecimalSeparator(), ',');
  view.events->MouseMove(0, 0, 1.5f, 0.1f);
  EXPECT_EQ(form->StatusPanelText(2), "X= 1,5");
  // 0.1f has no exact binary value. The read-out must round it to a short form and not show the
  // digits of the stored float.
  EXPECT_EQ(form->StatusPanelText(3), "Y= 0,1");
}

TEST_F(MainWindow, ExitAndCloseBoxEndTheProgramAtOnce) {
  form->show();
  form->mnuFileExit->trigger();
  // Exactly one: the window also disappears on this path, and that must not count as a second end.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, CloseBoxEndsTheProgram) {
  form->show();
  form->close();
  EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, FpsCaptionAndStatusText) {
  form->SetFpsCaption("FPS: 12.5");
  EXPECT_EQ(form->Label1->text(), "FPS: 12.5");
  form->Panel().SetStatusText("Вид: С верху");
  EXPECT_EQ(form->StatusPanelText(1), "Вид: С верху");
}

TEST_F(MainWindow, PanelColourDialogIsTheFormsOwnColourForm) {
  EXPECT_FALSE(form->ColorFormCreated());
  frmColor& d = form->ColorForm();
  // Queued before ShowColorDialog because that call does not return until the dialog is closed.
  // The timer fires in the dialog's own event loop, when it is already on screen.
  QTimer::singleShot(0, &d, [&d] {
    ASSERT_TRUE(d.isVisible());
    d.Command1->click();  // sliders as they start: black
  });
  const ColorChoice none = form->Panel().ShowColorDialog();
  EXPECT_EQ(none.R, 0);
  EXPECT_EQ(none.PreviewRGB, 0);
  QTimer::singleShot(0, &d, [&d] {
    d.SliderR->setValue(1);
    d.SliderG->setValue(2);
    d.SliderB->setValue(3);
    d.Command1->click();
  });
  const ColorChoice c = form->Panel().ShowColorDialog();
  EXPECT_EQ(c.R, 1);
  EXPECT_EQ(c.B, 3);
  // Red is the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121.
  EXPECT_EQ(c.PreviewRGB, 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(&form->ColorForm(), &d);  // one dialog for the run
}

TEST_F(MainWindow, InitGLDrawsTheGridOnceAfterTheRenderer) {
  view.events->InitGL();
  const auto grids = log.Only("DrawGrid");
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_FALSE(log.Only("SetViewPlane").empty());  // the renderer's set-up ran first
  // The grid must be the last call logged, after everything the renderer's set-up issued.
  EXPECT_EQ(log.lines.back(), "DrawGrid()");
}

}  // namespace
}  // namespace orvel::testing
