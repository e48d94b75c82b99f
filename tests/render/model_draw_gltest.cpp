// Pixels of the imported model: the renderer's buffered drawing against the per-vertex form
// of the grouping rule, after a load, after another load and in a new GL context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exchange/ModelFile.h"
#include "render/CXXX.h"
#include "render/GLApi.h"
#include "render/LumenOffscreen.h"
#include "render/Model.h"
#include "render/ModelBuffers.h"
#include "render/ModelGroups.h"
#include "render/ModelLoad.h"
#include "scene/SharedState.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TestFolder.h"
#include "tests/render/ModelPerVertex.h"
#include "tests/render/PixelCheck.h"
#include "tests/render/RendererPanel.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr int W = 200, H = 150;

// One model row as the file holds it: flag, x, y, z.
struct Point {
  int flag;
  double x, y, z;
};

// Strip (cyan, it starts at row 0), separator, fan, separator, two empty fans, strip,
// separator, fan, then zero rows up to the count (a strip of points at the origin).
std::vector<Point> FirstModel() {
  std::vector<Point> m = {
      {0, -4, 1, 0},    {0, -4, 3, 0},   {0, -2, 1, 0},     {0, -2, 3.5, 0}, {1, 0, 0, 0},
      {2, 1, 2, 0},     {2, 3, 2, 0},    {2, 2.5, 3.5, 0},  {2, 1, 4, 0},    {2, -0.5, 3.5, 0},
      {7, 1, 1, 0},     {3, -3, -3, 0},  {1, 3, -3, 0},     {0, -4, -1, 0},  {0, -4, -3, 0},
      {0, -1.5, -1, 0}, {0, -1, -3, 0},  {0, 0.5, -1.5, 0}, {4, 2, 2, 0},    {2, 2, -2, 0},
      {2, 4, -2, 0},    {2, 4, -0.5, 0}, {2, 2.5, 0, 0},    {5, 0, 0, 0},
  };
  for (Point& p : m) p.x *= 2.5, p.y *= 2.5;  // large enough in the frame's wide view
  return m;
}

// The same groups and rows as the first model (so the same sizes), placed elsewhere.
std::vector<Point> SecondModel() {
  std::vector<Point> m = FirstModel();
  for (Point& p : m) {
    if (p.flag != 0 && p.flag != 2) continue;
    const double x = p.x;
    p.x = -0.8 * p.y + 0.5;
    p.y = 0.9 * x - 0.5;
    p.z = 0.5 * x;
  }
  return m;
}

// Many small strips and fans, more rows than 16-bit indices reach, and one fan wider than
// that: in runs of 65,536 rows the model is drawn in several, one of them of 32-bit
// indices.
std::vector<Point> LargeModel() {
  std::vector<Point> m;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> place(-8, 8);
  while (m.size() < 150000) {
    const bool strip = rng() % 2 == 0;
    const int n = 3 + int(rng() % 38);
    const double ox = place(rng), oy = place(rng) * 0.7, oz = place(rng) / 4;
    for (int k = 0; k < n; ++k) {
      if (strip)
        m.push_back({0, ox + (k / 2) * 0.3, oy + (k % 2) * 0.3, oz});
      else
        m.push_back({2, ox + (k ? 0.3 * std::cos(k * 0.2) : 0),
                     oy + (k ? 0.3 * std::sin(k * 0.2) : 0), oz});
    }
    m.push_back({1, 0, 0, 0});
  }
  const int wide = 70000;
  for (int k = 0; k < wide; ++k) {
    const double a = k * 6.283185307179586 / (wide - 2);
    m.push_back({2, k ? 4 * std::cos(a) : 0, k ? 3 * std::sin(a) : 0, k ? -1.0 : 0.0});
  }
  m.push_back({1, 0, 0, 0});
  return m;
}

// The model text, one row a line, every number followed by one space. Numbers are wide
// enough that a row is over 32 bytes, so the count from the file length covers every row.
std::string ModelText(const std::vector<Point>& points) {
  std::string text;
  char buf[128];
  for (const Point& p : points) {
    std::snprintf(buf, sizeof buf, "%d %+09.4f %+09.4f %+09.4f \n", p.flag, p.x, p.y, p.z);
    text += buf;
  }
  return text;
}

// The system GL for the renderer, with the model drawn either by the system GL's own
// DrawModelGroups or by the per-vertex form.
class SwitchGL final : public GLApi {
 public:
  bool perVertex = false;

  void ClearColor(float r, float g, float b, float a) override { gl().ClearColor(r, g, b, a); }
  void Enable(unsigned cap) override { gl().Enable(cap); }
  void ShadeModel(unsigned mode) override { gl().ShadeModel(mode); }
  void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& p) override {
    gl().Materialfv(face, pname, p);
  }
  void Materialf(unsigned face, unsigned pname, float param) override {
    gl().Materialf(face, pname, param);
  }
  void PushMatrix() override { gl().PushMatrix(); }
  void PopMatrix() override { gl().PopMatrix(); }
  void Color3d(double r, double g, double b) override { gl().Color3d(r, g, b); }
  void Color3f(float r, float g, float b) override { gl().Color3f(r, g, b); }
  void Rotatef(float angle, float x, float y, float z) override { gl().Rotatef(angle, x, y, z); }
  void Scalef(float x, float y, float z) override { gl().Scalef(x, y, z); }
  void Translated(double x, double y, double z) override { gl().Translated(x, y, z); }
  void ColorMask(bool on) override { gl().ColorMask(on); }
  void BeginOutline(float r, float g, float b) override { gl().BeginOutline(r, g, b); }
  void EndOutline() override { gl().EndOutline(); }
  void DrawVertices(unsigned mode, const float* xyz, int32_t count) override {
    gl().DrawVertices(mode, xyz, count);
  }
  void DrawModelGroups(const ModelGroups& groups, uint64_t generation) override {
    if (perVertex)
      orvel::testing::DrawModelPerVertex();
    else
      gl().DrawModelGroups(groups, generation);
  }

 private:
  static GLApi& gl() { return DirectGL(); }
};

struct Events final : LumenEvents {
  std::function<void()> initGL, draw;
  void InitGL() override {
    if (initGL) initGL();
  }
  void Draw() override {
    if (draw) draw();
  }
};

// Bytes in which two images differ (all of them when the sizes differ).
std::size_t DifferingBytes(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
    return std::max(a.rgb.size(), b.rgb.size()) + 1;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

// Pixels in which two images differ.
int DifferingPixels(const RgbImage& a, const RgbImage& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      n += !testing::Near(testing::PixelAt(a, x, y), testing::PixelAt(b, x, y), 0);
  return n;
}

class ModelDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    dir_ = orvel::fakes::FreshTestFolder("orvel_model_draw_");
    OpenView();
  }
  void TearDown() override {
    renderer_.reset();
    view_.reset();
    ResetSharedState();
    fs::remove_all(dir_);
  }

  // A new offscreen view (a new GL context) with the renderer's set-up and frame.
  void OpenView() {
    renderer_.reset();
    view_.reset();
    view_ = std::make_unique<LumenOffscreen>(W, H);
    view_->SetFrameGL(gl_);
    renderer_ = std::make_unique<CXXX>(*view_, panel_);
    events_.initGL = [this] { renderer_->InitGL(); };
    events_.draw = [this] { renderer_->Draw(); };
    view_->SetEvents(&events_);
    view_->InitGraphics();
    ASSERT_TRUE(view_->LastError().empty()) << view_->LastError();
    // The camera the frame sets up shows from the next frame on: one frame to settle.
    ASSERT_TRUE(view_->DrawFrame());
  }

  // Loads `points` through the model file reader, as the menu command does.
  void Load(const std::vector<Point>& points, const std::string& name) {
    const fs::path p = dir_ / name;
    {
      std::ofstream out(p, std::ios::binary);
      out << ModelText(points);
    }
    const uint64_t before = ModelGeneration;
    const Status s = LoadModelFile(p);
    ASSERT_TRUE(s) << s.error();
    ASSERT_NE(ModelGeneration, before);
    ASSERT_GE(ModelCount, int32_t(points.size()) - 1);
    ASSERT_GT(ModelRows.size(), std::size_t(ModelCount));
    ModelLoaded = kTrue;
  }

  RgbImage Frame() {
    const Status s = view_->DrawFrame();
    EXPECT_TRUE(s) << s.error();
    Result<RgbImage> img = view_->ReadFrame();
    EXPECT_TRUE(img) << img.error();
    return img ? img.value() : RgbImage{};
  }

  // The renderer's frame with the model drawn through its buffered path.
  RgbImage Buffered() {
    gl_.perVertex = false;
    return Frame();
  }
  // The same frame with the model drawn point by point.
  RgbImage PerVertex() {
    gl_.perVertex = true;
    RgbImage img = Frame();
    gl_.perVertex = false;
    return img;
  }
  // The same frame with no model.
  RgbImage WithoutModel() {
    const int16_t loaded = ModelLoaded;
    ModelLoaded = kFalse;
    noModel_ = true;
    RgbImage img = Frame();
    noModel_ = false;
    ModelLoaded = loaded;
    return img;
  }

  // The buffered picture must be the per-vertex one byte for byte, and show the model.
  void ExpectSamePicture(const RgbImage& buffered, const RgbImage& perVertex,
                         const std::string& tag) {
    const RgbImage empty = WithoutModel();
    const std::size_t differing = DifferingBytes(buffered, perVertex);
    const int shown = DifferingPixels(perVertex, empty);
    EXPECT_EQ(differing, 0u) << tag << ": buffered and per-vertex pictures differ";
    EXPECT_GT(shown, 2000) << tag << ": the model hardly shows";
    if (differing != 0 || shown <= 2000) {
      ADD_FAILURE() << "pictures written to "
                    << testing::DumpImage(buffered, "_" + tag + "_buffered") << ", "
                    << testing::DumpImage(perVertex, "_" + tag + "_pervertex") << ", "
                    << testing::DumpImage(empty, "_" + tag + "_empty");
    }
  }

  // The model drawn next to the renderer's frame by a test, in the given form, unless a
  // frame without the model is asked for.
  void DrawAlongside(const ModelGroups& groups, uint64_t generation) {
    events_.draw = [this, &groups, generation] {
      renderer_->Draw();
      if (noModel_) return;
      if (gl_.perVertex)
        orvel::testing::DrawModelPerVertex();
      else
        view_->FrameCanvas().DrawModelGroups(groups, generation);
    };
  }

  fs::path dir_;
  bool noModel_ = false;
  fakes::CallLog log_;
  testing::FakePanel panel_{log_};
  SwitchGL gl_;
  Events events_;
  std::unique_ptr<LumenOffscreen> view_;
  std::unique_ptr<CXXX> renderer_;
};

TEST_F(ModelDraw, BufferedPictureIsThePerVertexPicture) {
  Load(FirstModel(), "first.txt");
  const RgbImage buffered = Buffered();
  // A second frame reuses what the first prepared.
  const RgbImage again = Buffered();
  const RgbImage perVertex = PerVertex();
  ExpectSamePicture(buffered, perVertex, "first");
  EXPECT_EQ(DifferingBytes(again, perVertex), 0u);
}

TEST_F(ModelDraw, AnotherLoadIsDrawnNotTheOldBuffer) {
  Load(FirstModel(), "first.txt");
  const RgbImage first = Buffered();
  ASSERT_EQ(DifferingBytes(first, PerVertex()), 0u);

  Load(SecondModel(), "second.txt");
  const RgbImage buffered = Buffered();
  const RgbImage perVertex = PerVertex();
  EXPECT_GT(DifferingPixels(perVertex, first), 2000) << "the two models must look different";
  ExpectSamePicture(buffered, perVertex, "second");

  // And back to the first rows: a third load, drawn anew.
  Load(FirstModel(), "first_again.txt");
  EXPECT_EQ(DifferingBytes(Buffered(), first), 0u);
}

TEST_F(ModelDraw, LargeModelInSeveralRunsIsThePerVertexPicture) {
  // As the system GL chooses the runs (the whole model in one), in runs of 65,536 rows
  // (16-bit indices, the wide fan a run of 32-bit ones of its own) and in small runs.
  for (int64_t rows : {int64_t(0), int64_t(65536), int64_t(1000)}) {
    SetModelBatchRows(rows);
    Load(LargeModel(), "large" + std::to_string(rows) + ".txt");
    ExpectSamePicture(Buffered(), PerVertex(), "large_runs_of_" + std::to_string(rows));
    SetModelBatchRows(0);
  }
}

// The system GL keeps one buffer across frames; a new context must not draw with it.
TEST_F(ModelDraw, NewContextRebuildsTheBuffer) {
  Load(FirstModel(), "first.txt");
  const ModelGroups groups = GroupModelRows(ModelRows, ModelCount);
  const uint64_t generation = ModelGeneration;
  // The same groups and generation in both contexts, so only the context tells them apart.
  DrawAlongside(groups, generation);
  ModelLoaded = kFalse;  // the renderer's frame around the model, without its own model
  const RgbImage before = Buffered();
  ExpectSamePicture(before, PerVertex(), "old_context");

  OpenView();
  ASSERT_TRUE(view_->MakeCurrent());
  // The offscreen views share their GL objects, so the old buffer would outlive its view:
  // take it away, as a context of its own would, and let another buffer take its name.
  GLuint stranger = 0;
  for (GLuint name = 1; name < 256; ++name)
    if (glIsBuffer(name)) glDeleteBuffers(1, &name);
  glGenBuffers(1, &stranger);
  glBindBuffer(GL_ARRAY_BUFFER, stranger);
  const std::vector<float> zeros(6, 0.0f);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(zeros.size() * sizeof(float)), zeros.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  DrawAlongside(groups, generation);
  const RgbImage buffered = Buffered();
  const RgbImage perVertex = PerVertex();
  ExpectSamePicture(buffered, perVertex, "new_context");
  EXPECT_EQ(DifferingBytes(buffered, before), 0u);

  // The renderer's own path in the new context.
  events_.draw = [this] { renderer_->Draw(); };
  ModelLoaded = kTrue;
  ExpectSamePicture(Buffered(), PerVertex(), "renderer_new_context");
  if (view_->MakeCurrent()) glDeleteBuffers(1, &stranger);
}

}  // namespace
}  // namespace orvel
