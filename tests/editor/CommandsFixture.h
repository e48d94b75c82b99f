// The real main window with its commands over a recording view and a recording GL, the
// renderer's clock held at 0: the fixture of the command, undo and file tests.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <memory>

#include "editor/Commands.h"
#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"

namespace orvel::testing {

struct CommandsFixture : ::testing::Test {
  fakes::CallLog log;
  fakes::RecordingLumen view{log};
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> form;
  std::unique_ptr<CXXX> renderer;
  Commands* cmd = nullptr;

  // Makes the window, the renderer and the commands, and runs the view's set-up; the
  // platform is set up by the test before.
  void OpenForm() {
    platform.mainView = &view;
    form = std::make_unique<frmMain>(platform);
    renderer = std::make_unique<CXXX>(view, form->Panel());
    renderer->timeGetTime = [] { return 0u; };
    form->Renderer = renderer.get();
    cmd = &InstallCommands(*form, *renderer);
    renderer->InitGL();
  }
  void CloseForm() {
    if (form) form->Renderer = nullptr;
    renderer.reset();
    form.reset();
  }

  // Clicks the toolbar button of `key`.
  void Click(const char* key) {
    QAction* b = FindButton(*form->Toolbar1, QString::fromUtf8(key));
    ASSERT_NE(b, nullptr) << key;
    b->trigger();
  }
  // Answers the colour dialog with the given sliders once it shows.
  void AnswerColour(int r, int g, int b) {
    frmColor& d = cmd->ColorForm();
    QTimer::singleShot(0, &d, [&d, r, g, b] {
      d.SliderR->setValue(r);
      d.SliderG->setValue(g);
      d.SliderB->setValue(b);
      d.Command1->click();
    });
  }
};

}  // namespace orvel::testing
