// The editor's main window with its real GL view, renderer and commands, shown on the
// display, for the display tests of the whole window.
#pragma once

#include <QTest>
#include <memory>

#include "editor/Commands.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "tests/editor/ScriptedPlatform.h"

namespace orvel::testing {

struct ShownEditor {
  ScriptedPlatform platform;  // real GL views, scripted dialogs
  std::unique_ptr<frmMain> form;
  std::unique_ptr<CXXX> renderer;
  Commands* cmd = nullptr;

  // Makes the window, its renderer and its commands over the shared state as it is now.
  void MakeEditor() {
    form = std::make_unique<frmMain>(platform);
    renderer = std::make_unique<CXXX>(*form->Lumen1, form->Panel());
    form->Renderer = renderer.get();
    cmd = &InstallCommands(*form, *renderer);
  }
  // Sizes and shows the window with its view prepared; true once it is on the screen.
  [[nodiscard]] bool ShowEditor(int width, int height) {
    form->resize(width, height);
    form->Lumen1->InitGraphics();
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
  }
  void DestroyEditor() {
    if (form) form->Renderer = nullptr;
    renderer.reset();
    form.reset();
    cmd = nullptr;
  }
};

}  // namespace orvel::testing
