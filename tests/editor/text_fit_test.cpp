// Every fixed text of the editor's forms fits its label, button or frame caption under
// the installed fonts: the splash with each start-up stage, the About box, the tool
// panel's captions and read-outs, the colour dialog and the status bar's view names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <functional>
#include <utility>
#include <vector>

#include "editor/frmAbout.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "editor/frmSplash.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TextFit.h"

namespace orvel {
namespace {

using fakes::CallLog;
using fakes::RecordingLumen;
using testing::ButtonFit;
using testing::GroupTitleFit;
using testing::LabelFit;
using testing::ScriptedPlatform;
using testing::TextFit;

struct Forms {
  CallLog log;
  RecordingLumen mainView{log};
  RecordingLumen aboutView{log};
  ScriptedPlatform platform = [this] {
    ScriptedPlatform p;
    p.mainView = &mainView;
    p.aboutView = &aboutView;
    return p;
  }();
  frmSplash splash;
  frmMain main{platform};
  frmAbout about{mainView, nullptr, platform};
  frmColor color;
};

struct Row {
  QString name;
  std::function<TextFit(Forms&)> fit;
};

// A text set into a label first, as the program sets it.
std::function<TextFit(Forms&)> LabelWith(std::function<QLabel*(Forms&)> label, const char* text) {
  return [label, text](Forms& f) {
    QLabel* l = label(f);
    l->setText(QString::fromUtf8(text));
    return LabelFit(l);
  };
}

std::vector<Row> Rows() {
  std::vector<Row> rows = {
      {"splash Label1", [](Forms& f) { return LabelFit(f.splash.Label1); }},
      {"splash Label2", [](Forms& f) { return LabelFit(f.splash.Label2); }},
      {"About Label1", [](Forms& f) { return LabelFit(f.about.Label1); }},
      {"About Label2", [](Forms& f) { return LabelFit(f.about.Label2); }},
      {"About OK", [](Forms& f) { return ButtonFit(f.about.cmdOK); }},
      {"colour R", [](Forms& f) { return LabelFit(f.color.Label1); }},
      {"colour G", [](Forms& f) { return LabelFit(f.color.Label2); }},
      {"colour B", [](Forms& f) { return LabelFit(f.color.Label3); }},
      {"colour Выбрать", [](Forms& f) { return ButtonFit(f.color.Command1); }},
  };
  for (const char* stage :
       {"Загрузка текста", "Создание графического окна", "Установка внутренних параметров",
        "Инициализация графики", "Инициализация анимации"})
    rows.push_back(
        {QString::fromUtf8(stage), LabelWith([](Forms& f) { return f.splash.lblLoad; }, stage)});
  for (int i = 0; i < 7; ++i)
    rows.push_back({QStringLiteral("frame %1").arg(i + 1), [i](Forms& f) {
                      return GroupTitleFit(f.main.Frames[static_cast<size_t>(i)]);
                    }});
  for (const char* view : {"Вид: Перспектива", "Вид: С верху", "Вид: С переди", "Вид: С низу",
                           "Вид: С лева", "Вид: С зади", "Вид: С права"})
    rows.push_back(
        {QString::fromUtf8(view), LabelWith([](Forms& f) { return f.main.SBarPanels[0]; }, view)});
  return rows;
}

TEST(TextFit, FixedTextsFitTheirBoxes) {
  Forms forms;
  for (const Row& row : Rows()) {
    const TextFit fit = row.fit(forms);
    EXPECT_TRUE(fit.fits) << row.name.toStdString() << ": " << fit.Describe();
  }
}

// Every caption label of the tool panel's frames (the letters beside the bars, "Угол").
TEST(TextFit, PanelCaptionsFit) {
  Forms forms;
  int captions = 0;
  for (QGroupBox* frame : forms.main.Frames)
    for (QLabel* label : frame->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || label->text()[0].isDigit()) continue;  // read-outs
      ++captions;
      const TextFit fit = LabelFit(label);
      EXPECT_TRUE(fit.fits) << label->text().toStdString() << ": " << fit.Describe();
    }
  EXPECT_GT(captions, 0);
}

// "Камера": each of X, Y, Z stands to the left of its own bar, within the bar's height.
TEST(TextFit, CameraLettersBesideTheirBars) {
  Forms forms;
  frmMain& f = forms.main;
  const std::pair<const char*, QScrollBar*> rows[] = {
      {"X", f.HScroll6}, {"Y", f.HScroll7}, {"Z", f.HScroll8}};
  const QList<QLabel*> labels = f.Frames[4]->findChildren<QLabel*>();
  for (const auto& [letter, bar] : rows) {
    SCOPED_TRACE(letter);
    QLabel* caption = nullptr;
    for (QLabel* l : labels)
      if (l->text().trimmed() == QLatin1String(letter)) caption = l;
    ASSERT_NE(caption, nullptr) << "no caption of its own";
    const QRect c = caption->geometry();
    const QRect b = bar->geometry();
    EXPECT_LE(c.right(), b.left());
    EXPECT_GE(c.center().y(), b.top());
    EXPECT_LE(c.center().y(), b.bottom());
    const TextFit fit = LabelFit(caption);
    EXPECT_TRUE(fit.fits) << fit.Describe();
  }
}

// "Поворот": the three axis read-outs hold their widest values side by side, in either
// decimal separator, without running into each other or out of the frame.
TEST(TextFit, RotationReadoutsHoldTheirWidestValues) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
    QLocale::setDefault(locale);
    Forms forms;
    frmMain& f = forms.main;
    QScrollBar* bars[3] = {f.VScroll4, f.VScroll5, f.VScroll6};
    QLabel* labels[3] = {f.Label12, f.Label13, f.Label14};
    for (int value : {2999, 2888, 1111, 3000, 1}) {
      for (QScrollBar* bar : bars) bar->setValue(value);
      SCOPED_TRACE(labels[0]->text().toStdString());
      for (int i = 0; i < 3; ++i) {
        const TextFit fit = LabelFit(labels[i]);
        EXPECT_TRUE(fit.fits) << "Label" << 12 + i << ": " << fit.Describe();
        const QRect r = labels[i]->geometry();
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.right(), f.Frames[2]->width() - 1);
        if (i > 0) {
          EXPECT_FALSE(r.intersects(labels[i - 1]->geometry()))
              << "Label" << 12 + i << " runs into Label" << 11 + i;
        }
      }
    }
  }
  QLocale::setDefault(QLocale::c());
}

// The metric-compatible faces stand in for the forms' faces, so texts keep the widths
// they were laid out for.
TEST(TextFit, DesignFacesResolveToMetricFaces) {
  Forms forms;
  EXPECT_EQ(QFontInfo(forms.splash.Label1->font()).family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(QFontInfo(forms.about.Label2->font()).family(), QStringLiteral("Liberation Serif"));
}

}  // namespace
}  // namespace orvel
