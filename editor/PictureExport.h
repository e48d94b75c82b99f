// "Экспорт изображения…" and "Экспорт анимации…": the editor's view drawn again offscreen
// at a chosen size (supersampled, transparent, framed on the scene, with or without the
// grid, never with the selection's outline) and written as a picture, or turning about
// chosen axes as an animation.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "editor/frmExportPicture.h"
#include "export/Picture.h"
#include "export/PictureFilter.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/LumenOffscreen.h"
#include "scene/Result.h"

class QObject;

namespace orvel {

class frmMain;
class MainPanel;

// A second renderer over the shared scene, drawing into an offscreen framebuffer what the
// shown view shows: its camera, preset view, camera tool turn, zoom and background.
class OffscreenEditorView {
 public:
  OffscreenEditorView(Lumen& shown, const CXXX& shownRenderer, const MainPanel& panel);
  ~OffscreenEditorView();

  // A turn of `frames` frames about the axes of `spin`.
  struct Turn {
    CXXX::Spin spin;
    int32_t frames = 0;
  };
  // The first frame, then the shown view's state, the grid and the framing of `c`: framed on
  // every frame of `turn` when given, its spin's centre then set to the scene's centre.
  Status Prepare(const PictureChoice& c, Turn* turn = nullptr);
  // One picture as `c` asks, the scene turned by `spin` when given, telling `progress`
  // after each tile when given.
  using TileProgress = std::function<bool(int32_t done, int32_t total)>;
  Result<RgbaImage> Draw(const PictureChoice& c, std::optional<CXXX::Spin> spin = std::nullopt,
                         const TileProgress& progress = {});
  // The same picture handed on a band of rows at a time, from the top (DrawPictureRows).
  Status DrawRows(const PictureChoice& c, const TileProgress& progress, const PictureRows& rows);

 private:
  class Forward;
  Lumen& shown_;
  const CXXX& shownRenderer_;
  std::unique_ptr<LumenOffscreen> view_;  // let go of before the shown view takes over
  DesignPanel panel_;
  std::unique_ptr<CXXX> renderer_;
  std::unique_ptr<Forward> events_;
};

// The two commands of the "Файл" menu.
void ExportPictureCommand(frmMain& form, CXXX& renderer, Lumen& view);
void ExportAnimationCommand(frmMain& form, CXXX& renderer, Lumen& view);

// Connects the form's two menu items to the commands.
void InstallPictureExport(frmMain& form, CXXX& renderer, Lumen& view, QObject* owner);

}  // namespace orvel
