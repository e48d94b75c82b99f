// A main window over a recording view, with the real renderer on a recording GL, for
// the window tests; the program's end is recorded by the scripted platform instead of
// happening.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <memory>

#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"

namespace orvel::testing {

using fakes::CallLog;
using fakes::RecordingLumen;

struct MainFormFixture : ::testing::Test {
  CallLog log;
  RecordingLumen view{log};
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> form;
  std::unique_ptr<CXXX> renderer;
  const int& ended = platform.quits;

  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ResetSharedState();
    platform.mainView = &view;
    form = std::make_unique<frmMain>(platform);
    renderer = std::make_unique<CXXX>(view, form->Panel());
    form->Renderer = renderer.get();
    log.Clear();
  }
  void TearDown() override {
    form->Renderer = nullptr;
    renderer.reset();
    form.reset();
    QLocale::setDefault(QLocale::c());
    ResetSharedState();
  }

  // Chooses an item of the type list and lets the list lose the focus.
  void ChooseKind(int item) {
    form->ComboTupe->setCurrentIndex(item);
    form->ComboTupe_LostFocus();
  }
  // Picks an item of the number list as the user does.
  void Pick(int index) {
    form->ComboNumber->setCurrentIndex(index);
    form->ComboNumber_Click();
  }
  // Chooses the type list's item and picks slot `index` of it.
  void Select(int item, int index) {
    ChooseKind(item);
    Pick(index);
  }
  QStringList NumberItems() const {
    QStringList items;
    for (int i = 0; i < form->ComboNumber->count(); ++i) items << form->ComboNumber->itemText(i);
    return items;
  }
};

}  // namespace orvel::testing
