// The editor's renderer: draws the scene each frame and carries the add, camera and
// colour operations of the editor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "exchange/Mesh.h"
#include "render/Lumen.h"
#include "render/MainPanel.h"
#include "render/ModelGroups.h"
#include "render/PickIds.h"
#include "render/SceneTables.h"
#include "render/ViewSetUp.h"

namespace orvel {

// The subdivisions of spheres, cones and cylinders from the renderer's creation (the text
// objects' face and extrusion are ViewSetUp's kTextFace and kTextDepth).
inline constexpr int32_t kStartSubdivisions = 16;

class CXXX {
 public:
  // Creation sets Slices and Stacks to 16 and OrthoExtents to -5, 5, 5, -5.
  CXXX(Lumen& view, MainPanel& panel);

  bool m_Grids = false;
  float EyeX = 0, EyeY = 0, EyeZ = 0;
  int32_t FontBase = 0;
  std::array<double, 4> OrthoExtents{};

  // Millisecond clock of the frame rate; replaceable in tests.
  std::function<uint32_t()> timeGetTime;

  void Init();
  void InitGL();
  void oValue();
  void Draw();
  void KeyDown(int16_t& KeyCode, int16_t Shift);

  void ViewS(int32_t& newValue);
  void Pan();
  void ZoomOut();
  void ZoomIn();
  // The perspective view's field of view for a design angle `fov`, zoomed by the same
  // factor as OrthoExtents against their start (first extent 5 across): the picture
  // grows as the ortho views' does, so the zoom buttons work in every view.
  double ZoomedFieldOfView(double fov) const;

  // Add operations: take the first free slot and make it CurrentSlot.
  void DrawСферы(float X, float Y, int32_t z, int32_t r);
  void DrawКонусы(float X, float Y, float z, float R1, float r2);
  void DrawКубы(float X, float Y, float z, float w);
  void DrawКоробки(float X, float Y, float z, float w, float h, float D);
  void DrawЦилиндры(float X, float Y, float z, float R1, float r2, float h);
  void DrawIcosahedrons(float X, float Y, float z, float w);
  void DrawTetrahedrons(float X, float Y, float z, float w);
  void DrawТекст();
  void DrawTorus();

  void SetColor();
  void LoadedModel();

  // The scene as the frame draws it, as meshes (the loaded model among them); see
  // SceneMeshes.
  exchange::MeshScene ExportMeshes();

  // While set, every object and the model are first turned by `angle` degrees about the
  // axis (x, y, z) through `centre` (the origin, as the screensaver spins them, unless
  // given): pictures of the scene turning.
  struct Spin {
    float angle = 0, x = 0, y = 0, z = 1;
    std::array<double, 3> centre{0, 0, 0};
  };
  std::optional<Spin> SpinAll;

  // While true, each frame outlines the selected object in OutlineColour (packed RGB)
  // after the tables. The editor's view turns it on; snapshots turn it off.
  bool OutlineSelection = false;
  int32_t OutlineColour = 0xFFFFFF;

  // The object drawn at point (x, y) of the view (the units of its mouse events), found
  // by drawing every object in a colour of its own with the last frame's camera.
  std::optional<PickedObject> PickObject(float x, float y);

  // Frame-rate state kept between frames.
  double FrameClock = 0;
  double FrameCount = 0;
  double LastRateTime = 0;
  double FrameRate = 0;

 private:
  void StoreObjectFromPanel();
  void DrawTables(TableStyle style);
  // The tables of `scene` as DrawTables draws the scene's.
  void DrawTablesOf(const SceneRecord& scene, TableStyle style);
  TableStyle FrameStyle(TableStyle style);
  void DrawSelectionOutline();
  void DrawPickIds();
  void UpdateFrameRate();
  void TurnBySpin();

  Lumen& view_;
  MainPanel& panel_;
  Canvas& canvas_;

  // The imported model's groups, prepared again only when ModelGeneration moves on (or
  // the rows they point into move).
  ModelGroups modelGroups_;
  uint64_t modelGeneration_ = 0;
  std::size_t modelRowCount_ = 0;
  int32_t modelCount_ = 0;
  bool modelPrepared_ = false;
};

}  // namespace orvel
