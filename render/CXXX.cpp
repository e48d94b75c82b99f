// The editor's renderer: one-time GL set-up, the frame, the panel copy, the camera and
// views, the colour command and the imported model.
#include "render/CXXX.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "render/PanelBinding.h"
#include "render/SceneMesh.h"
#include "render/SceneTables.h"
#include "render/ViewSetUp.h"
#include "scene/Numbers.h"
#include "scene/PackedRgb.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"

namespace orvel {
namespace {

// Turns the shared scene tables and the panel's settings into frames. Each Draw reads the eye
// position and the selected object's values from the panel first, then draws the model, the tables
// and, if wanted, the outline, so panel changes show in the same frame. Picking and outlining
// reuse DrawTables with another style. The add operations and SetColor change Scene through
// CurrentKind and CurrentSlot, and zooming changes OrthoExtents, from which the next Draw works
// out its field of view. InitGL belongs before the first frame, as it sets the GL state and
// creates the font that DrawTables uses.
uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Guards the indexing of slot arrays by CurrentSlot, which can hold a value outside 0 to kSlots -
// 1.
bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }

}  // namespace

CXXX::CXXX(Lumen& view, MainPanel& panel)
    : timeGetTime(SteadyMilliseconds), view_(view), panel_(panel), canvas_(view.FrameCanvas()) {
  Slices = kStartSubdivisions;
  Stacks = kStartSubdivisions;
  OrthoExtents = {-5, 5, 5, -5};
}

void CXXX::Init() {}

void CXXX::InitGL() {
  SetUpClearLightAndCamera(view_, OrthoExtents);

  canvas_.Enable(GL_DEPTH_TEST);
  canvas_.Enable(GL_COLOR_MATERIAL);

  // Only the red part of the highlight is prescribed; a white highlight keeps the
  // objects' colours true.
  canvas_.Materialfv(GL_FRONT, GL_SPECULAR, {1.0f, 1.0f, 1.0f, 1.0f});
  canvas_.Materialf(GL_FRONT, GL_SHININESS, 128);

  view_.SetPerspective(true);
  int32_t off = 0;
  view_.CameraTool().Active(off);
  view_.SetViewPlane(1);

  SetUpViewDefaults(view_);

  CreateEditorTextFont(view_, view_.DeviceContext(), FontBase);

  m_Grids = true;
}

// The bars count in tenths, so 25 becomes 2.5. Draw calls this each frame, so a value assigned to
// EyeX, EyeY or EyeZ elsewhere lasts only until the next frame.
void CXXX::oValue() {
  EyeX = static_cast<float>(panel_.Value(PanelBar::HScroll6) / 10.0);
  EyeY = static_cast<float>(panel_.Value(PanelBar::HScroll7) / 10.0);
  EyeZ = static_cast<float>(panel_.Value(PanelBar::HScroll8) / 10.0);
}

void CXXX::Draw() {
  view_.CameraTool().Apply();
  if (m_Grids) view_.DrawGrid();
  oValue();

  LumenCamera& cam = view_.Camera();
  cam.FarPlane(100);
  cam.NearPlane(0.01);
  // The zoom reaches the perspective picture through the field of view (ViewS's set-up
  // angle lasts only until this frame).
  cam.FieldOfView(ZoomedFieldOfView(90));
  cam.SetEye(EyeX, EyeY, EyeZ);

  StoreObjectFromPanel();
  if (ModelLoaded == kTrue) LoadedModel();
  // A text's outline goes first: the glyphs keep no depth, so the text itself, drawn
  // over it, is what keeps the outline to its edges.
  const bool textOutline = OutlineSelection && CurrentKind == kText;
  if (textOutline) DrawSelectionOutline();
  DrawTables(TableStyle{});
  if (OutlineSelection && !textOutline) DrawSelectionOutline();
  UpdateFrameRate();
}

TableStyle CXXX::FrameStyle(TableStyle style) { return FrameTableStyle(FontBase, style); }

void CXXX::DrawTables(TableStyle style) { DrawTablesOf(Scene, style); }

void CXXX::DrawTablesOf(const SceneRecord& scene, TableStyle style) {
  DrawSceneTables(scene, canvas_, FrameStyle(style), [this] { TurnBySpin(); });
}

void CXXX::TurnBySpin() {
  if (SpinAll)
    TurnAbout(canvas_, SpinAll->angle, SpinAll->x, SpinAll->y, SpinAll->z, SpinAll->centre);
}

exchange::MeshScene CXXX::ExportMeshes() { return SharedSceneMeshes(FontBase); }

// How far a text's outline copies are moved, in glyph heights.
constexpr float kTextOutlineShift = 0.06f;

void CXXX::DrawSelectionOutline() {
  const int32_t kind = CurrentKind, slot = CurrentSlot;
  // While the type list holds back the store, the selection pairs a new kind with an old
  // slot: no object is really selected.
  if (kind < kSphere || kind > kTorus || kind == kBox || panel_.StoreHeldBack()) return;
  if (slot < 0 || slot >= kDrawnSlots) return;
  bool drawn = false;
  WithTable(Scene, kind, [&](const auto& t) {
    drawn = true;
    for (int i = 0; i <= slot; ++i) drawn = drawn && InUse(t, i);
  });
  if (!drawn) return;
  const float r = RedOf(OutlineColour) / 255.0f, g = GreenOf(OutlineColour) / 255.0f,
              b = BlueOf(OutlineColour) / 255.0f;
  TableStyle style;
  style.colouring = TableStyle::Colouring::None;
  style.textColour = OutlineColour;
  style.onlyKind = kind;
  style.onlySlot = slot;
  if (kind == kText) {
    // The font fills its glyphs whatever the polygon mode: the outline is the text moved
    // a little each way in its own plane. The text stands at (X, X, X) past its
    // translation (X, Y, Z), so X moves it along (2, 1, 1) and Y along (0, 1, 0).
    const TextSlots& t = Scene.TextTable;
    const float d = std::abs(t.Height[slot]) * kTextOutlineShift;
    const float moves[4][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
    SceneRecord moved = Scene;
    canvas_.BeginOutline(r, g, b);
    for (const auto& m : moves) {
      moved.TextTable.X[slot] = t.X[slot] + m[0] / 2;
      moved.TextTable.Y[slot] = t.Y[slot] - m[0] / 2 + m[1];
      moved.TextTable.Z[slot] = t.Z[slot] - m[0] / 2;
      DrawTablesOf(moved, style);
    }
    canvas_.EndOutline();
    return;
  }
  // The outline is the silhouette of the object's solid form, also for a wireframe.
  const SceneRecord* shape = &Scene;
  SceneRecord solid;
  WithTable(Scene, kind, [&](const auto& t) {
    using Table = std::decay_t<decltype(t)>;
    if constexpr (kMirrorsWire<Table>) {
      if (t.Wire[slot] == 0) return;
      solid = Scene;
      WithTable(solid, kind, [&](auto& s) {
        if constexpr (kMirrorsWire<std::decay_t<decltype(s)>>) s.Wire[slot] = 0;
      });
      shape = &solid;
    }
  });
  // First the solid form's depth alone, so the object's own pixels hide the outline even
  // between the wires; then its edges, thick and pushed back, show only around it.
  canvas_.ColorMask(false);
  DrawTablesOf(*shape, style);
  canvas_.ColorMask(true);
  canvas_.BeginOutline(r, g, b);
  DrawTablesOf(*shape, style);
  canvas_.EndOutline();
}

// PickColour calls back to draw the objects in their identifying colours and returns the colour at
// the point, which is then translated back into kind and slot.
std::optional<PickedObject> CXXX::PickObject(float x, float y) {
  return PickedFromColour(view_.PickColour(x, y, [this] { DrawPickIds(); }));
}

void CXXX::DrawPickIds() {
  view_.CameraTool().Apply();
  // The model hides what lies behind it but names no object.
  if (ModelLoaded == kTrue) {
    canvas_.ColorMask(false);
    LoadedModel();
    canvas_.ColorMask(true);
  }
  TableStyle style;
  style.colouring = TableStyle::Colouring::Pick;
  DrawTables(style);
}

void CXXX::UpdateFrameRate() {
  FrameClock = timeGetTime() * 0.001;
  FrameCount = FrameCount + 1;
  // The rate is renewed only after more than a second: 30 frames in 1.2 s give 25. In between, the
  // caption repeats the last rate.
  if (FrameClock - LastRateTime > 1) {
    FrameRate = FrameCount / (FrameClock - LastRateTime);
    LastRateTime = FrameClock;
    FrameCount = 0;
  }
  panel_.SetFpsCaption("FPS:" + PrintText(FrameRate));
}

void CXXX::StoreObjectFromPanel() {
  if (CurrentKind < 1 || CurrentKind > 9) return;
  // While the store is held back, kind and slot may not belong together, and storing would
  // overwrite the wrong object.
  if (panel_.StoreHeldBack()) return;
  const int32_t slot = CurrentSlot;
  if (!ValidSlot(slot)) return;

  WithTable(Scene, CurrentKind, [&](auto& t) {
    using Table = std::remove_reference_t<decltype(t)>;
    // Wire goes from the table to the panel's check box, and only for table types that
    // kMirrorsWire selects; the others have this line compiled out.
    if constexpr (kMirrorsWire<Table>) panel_.SetSolidChecked(t.Wire[slot] == 1);
    StoreBindings(panel_, t, slot);
  });
}

void CXXX::KeyDown(int16_t& KeyCode, int16_t Shift) {
  (void)Shift;
  if (KeyCode == 27) panel_.UnloadMain();
}

// 0 selects the perspective view and every other value an orthographic one. ResetView comes first
// so that it cannot undo the settings made below. CurrentView is kept for Pan, which works in
// views 2 to 7 only.
void CXXX::ViewS(int32_t& newValue) {
  view_.ResetView();
  LumenCamera& cam = view_.Camera();
  CurrentView = newValue;
  if (newValue == 0) {
    panel_.SetStatusText("Вид: Перспектива");
    cam.FarPlane(100);
    cam.NearPlane(1.0);
    cam.FieldOfView(45);
    cam.SetEye(-1, 3, 10);
    cam.SetTarget(0, 0, 0);
    // Hands the zoomed extents back to the camera, because Zoom reads its starting value from
    // there.
    cam.SetOrtho(OrthoExtents[0], OrthoExtents[1], OrthoExtents[2], OrthoExtents[3]);
    view_.SetPerspective(true);
  } else {
    cam.NearPlane(1.0);
    view_.SetPerspective(false);
    switch (newValue) {
      case 2:
      case 4:
        panel_.SetStatusText(newValue == 2 ? "Вид: С верху" : "Вид: С низу");
        cam.SetViewPoint(0, 10, 0);
        cam.SetViewPoint(0, -40, 0);
        view_.SetViewPlane(1);
        break;
      case 3:
      case 6:
        panel_.SetStatusText(newValue == 3 ? "Вид: С переди" : "Вид: С зади");
        cam.SetViewPoint(0, 0, 10);
        view_.SetViewPlane(2);
        break;
      case 5:
      case 7:
        panel_.SetStatusText(newValue == 5 ? "Вид: С лева" : "Вид: С права");
        cam.SetViewPoint(-10, 0, 0);
        view_.SetViewPlane(4);
        break;
      default: break;
    }
  }
  // Opposite views such as 2 and 4 share their settings above except for the status text; this
  // number is what tells the camera which one is meant.
  cam.ViewMode(newValue);
  view_.CameraTool().Reset();
  view_.Redraw();
}

// Uses the same two bars as oValue, so in an orthographic view they both pan the picture and set
// the eye's X and Y.
void CXXX::Pan() {
  LumenCamera& cam = view_.Camera();
  if (CurrentView >= 2 && CurrentView <= 7) {
    float x = static_cast<float>(panel_.Value(PanelBar::HScroll6) / 10.0);
    float y = static_cast<float>(panel_.Value(PanelBar::HScroll7) / 10.0);
    cam.PanView(x, y);
  }
}

namespace {
// Only the first extent is read, and the other three are derived from it, which keeps the area
// square and centred: -5 with factor 1.1 gives -5.5, 5.5, 5.5, -5.5.
void Zoom(LumenCamera& cam, std::array<double, 4>& extents, double factor) {
  double a = 0, b = 0, c = 0, d = 0;
  cam.GetOrtho(a, b, c, d);
  const float s = static_cast<float>(a * factor);
  extents = {s, -s, s, -s};
  cam.SetOrtho(extents[0], extents[1], extents[2], extents[3]);
}
}  // namespace

double CXXX::ZoomedFieldOfView(double fov) const {
  constexpr double kStartExtent = 5;
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  const double scale = std::fabs(OrthoExtents[0]) / kStartExtent;
  if (scale == 1) return fov;  // the design angle exactly, unzoomed
  // The visible size grows with the tangent of half the angle, so the tangent is scaled and not
  // the angle. For 90 degrees at scale 1.1 this gives 2 × atan(1.1), about 95.5 degrees, and the
  // result stays below 180 at any scale.
  return 2 * std::atan(std::tan(fov / 2 / kDegrees) * scale) * kDegrees;
}

void CXXX::ZoomOut() { Zoom(view_.Camera(), OrthoExtents, 1.1); }
// Not the exact inverse of ZoomOut: one step each way takes 5 to 4.95.
void CXXX::ZoomIn() { Zoom(view_.Camera(), OrthoExtents, 0.9); }

// Like the add methods after it, this draws nothing itself: it enters an object in Scene and
// selects its slot, and the next Draw shows it.
void CXXX::DrawСферы(float X, float Y, int32_t z, int32_t r) {
  CurrentSlot = ops::DrawСферы(Scene, X, Y, z, r);
}
void CXXX::DrawКонусы(float X, float Y, float z, float R1, float r2) {
  CurrentSlot = ops::DrawКонусы(Scene, X, Y, z, R1, r2);
}
void CXXX::DrawКубы(float X, float Y, float z, float w) {
  CurrentSlot = ops::DrawКубы(Scene, X, Y, z, w);
}
void CXXX::DrawКоробки(float X, float Y, float z, float w, float h, float D) {
  CurrentSlot = ops::DrawКоробки(Scene, X, Y, z, w, h, D);
}
void CXXX::DrawЦилиндры(float X, float Y, float z, float R1, float r2, float h) {
  CurrentSlot = ops::DrawЦилиндры(Scene, X, Y, z, R1, r2, h);
}
void CXXX::DrawIcosahedrons(float X, float Y, float z, float w) {
  CurrentSlot = ops::DrawIcosahedrons(Scene, X, Y, z, w);
}
void CXXX::DrawTetrahedrons(float X, float Y, float z, float w) {
  CurrentSlot = ops::DrawTetrahedrons(Scene, X, Y, z, w);
}
void CXXX::DrawТекст() { CurrentSlot = ops::DrawТекст(Scene); }
void CXXX::DrawTorus() { CurrentSlot = ops::DrawTorus(Scene); }

void CXXX::SetColor() {
  const ColorChoice c = panel_.ShowColorDialog();
  const int32_t slot = CurrentSlot;
  // The dialog has already been shown by now; without a valid slot its choice is dropped.
  if (!ValidSlot(slot)) return;
  const float r = static_cast<float>(c.R / 100.0);
  const float g = static_cast<float>(c.G / 100.0);
  const float b = static_cast<float>(c.B / 100.0);
  WithTable(Scene, CurrentKind, [&](auto& t) {
    // Text keeps one packed colour, while the other tables keep three parts from 0 to 1, made from
    // percentages: 50 becomes 0.5.
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(t)>, TextSlots>) {
      t.TextColor[slot] = c.PreviewRGB;
    } else {
      t.Red[slot] = r;
      t.Green[slot] = g;
      t.Blue[slot] = b;
    }
  });
}

void CXXX::LoadedModel() {
  if (ModelIsMesh) {
    if (SpinAll) canvas_.PushMatrix();
    TurnBySpin();
    canvas_.DrawMesh(ModelMesh, ModelGeneration);
    if (SpinAll) canvas_.PopMatrix();
    return;
  }
  // The groups point into the rows: rows that moved or changed their count without a new
  // generation are announced here, so that neither the groups nor GL buffers made of them
  // outlive them.
  const bool moved = modelGroups_.Rows != ModelRows.data() || modelRowCount_ != ModelRows.size() ||
                     modelCount_ != ModelCount;
  if (modelPrepared_ && moved && modelGeneration_ == ModelGeneration) ++ModelGeneration;
  if (!modelPrepared_ || modelGeneration_ != ModelGeneration) {
    modelGroups_ = GroupModelRows(ModelRows, ModelCount);
    modelGeneration_ = ModelGeneration;
    modelRowCount_ = ModelRows.size();
    modelCount_ = ModelCount;
    modelPrepared_ = true;
  }
  if (SpinAll) canvas_.PushMatrix();
  TurnBySpin();
  canvas_.DrawModelGroups(modelGroups_, modelGeneration_);
  if (SpinAll) canvas_.PopMatrix();
}

}  // namespace orvel
