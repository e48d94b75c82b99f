// The set-ups tests share: a scratch folder that goes with its test, the renderer drawing
// the shared scene into an offscreen view, and a program run for its exit and its output.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "render/CXXX.h"
#include "render/LumenOffscreen.h"
#include "scene/SharedState.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TestFolder.h"
#include "tests/render/RendererPanel.h"

namespace orvel::testing {

// A fresh folder for the running test (FreshTestFolder), removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) : path_(fakes::FreshTestFolder(prefix)) {}
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// How a program ended: its exit code (-1 when a signal ended it) and what it wrote.
struct ProgramRun {
  int exit = -1;
  std::string out, err;
};

// Runs the shell command `command` (its words quoted as needed) with its standard output
// and error caught in files of `folder`, which are gone again afterwards; `redirect` may
// add shell redirections ("<FILE").
inline ProgramRun RunProgram(const std::string& command, const std::filesystem::path& folder,
                             const std::string& redirect = "") {
  const std::filesystem::path out = folder / ".stdout", err = folder / ".stderr";
  auto quote = [](const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  const std::string cmd =
      command + " >" + quote(out.string()) + " 2>" + quote(err.string()) + " " + redirect;
  const int status = std::system(cmd.c_str());
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ProgramRun r;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read(out);
  r.err = read(err);
  std::error_code ec;
  std::filesystem::remove(out, ec);
  std::filesystem::remove(err, ec);
  return r;
}

// The renderer drawing the shared scene into an offscreen view, with a panel fake at its
// design values: Start puts the shared state back to its start, makes the view, hands its
// events to the renderer and draws the first frame; Open does the same with the state kept;
// Stop frees both and resets the state.
class OffscreenRenderer {
 public:
  ~OffscreenRenderer() { Stop(); }

  ::testing::AssertionResult Start(int width, int height) {
    ResetSharedState();
    return Open(width, height);
  }

  // A new view (a new GL context) for the renderer, the shared state kept as it is.
  ::testing::AssertionResult Open(int width, int height) {
    renderer.reset();
    view.reset();
    view = std::make_unique<LumenOffscreen>(width, height);
    renderer = std::make_unique<CXXX>(*view, panel);
    events_.r = renderer.get();
    view->SetEvents(&events_);
    view->InitGraphics();
    if (!view->LastError().empty()) return ::testing::AssertionFailure() << view->LastError();
    if (!view->DrawFrame()) return ::testing::AssertionFailure() << "the first frame failed";
    return ::testing::AssertionSuccess();
  }

  void Stop() {
    if (!view) return;
    renderer.reset();
    view.reset();
    ResetSharedState();
  }

  // The picture after two frames: the camera a frame sets up shows from the next one on.
  RgbImage Frame() {
    EXPECT_TRUE(view->DrawFrame());
    EXPECT_TRUE(view->DrawFrame());
    Result<RgbImage> img = view->ReadFrame();
    EXPECT_TRUE(img) << img.error();
    return img ? img.value() : RgbImage{};
  }

  fakes::CallLog log;
  FakePanel panel{log};
  std::unique_ptr<LumenOffscreen> view;
  std::unique_ptr<CXXX> renderer;

 private:
  struct Events final : LumenEvents {
    CXXX* r = nullptr;
    void InitGL() override { r->InitGL(); }
    void Draw() override { r->Draw(); }
  };
  Events events_;
};

}  // namespace orvel::testing
