// orvel-scene's pictures: render writes PNG for a .png name, thumbnail draws the start-up
// view without the grid at the asked size, refuses bad input, and bounds its work.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/LumenOffscreen.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/CostlyScene.h"
#include "tests/fakes/SphereScene.h"
#include "tests/fakes/TestFolder.h"
#include "tools/RenderCommand.h"
#include "tools/StartupView.h"
#include "tools/ThumbnailCommand.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// 0.3 of 255 is 76.5, and the band from 74 to 80 leaves room for rounding in each channel.
bool IsBackground(QColor c) {  // the clear colour 0.3, 0.3, 0.3
  auto near = [](int v) { return v >= 74 && v <= 80; };
  return near(c.red()) && near(c.green()) && near(c.blue());
}

// Red must be under half of blue, which keeps out light greys and white: (255, 255, 255) fails
// because 255 is not below 127. Green is not looked at.
bool IsBlue(QColor c) { return c.blue() > 150 && c.red() < c.blue() / 2; }

// The string is cut to the bytes really read, so a file shorter than n, or one that cannot be
// opened, gives a shorter string and not one padded with zero bytes.
std::string Head(const fs::path& p, size_t n) {
  std::ifstream in(p, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), std::streamsize(n));
  s.resize(size_t(in.gcount()));
  return s;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = orvel::fakes::FreshTestFolder("orvel_pictures_"); }
  void TearDown() override {
    // Commands and renderers here work on state shared by the whole process, so it is reset for
    // the next test.
    ResetSharedState();
    fs::remove_all(dir_);
  }

  fs::path Write(const std::string& name, const SceneRecord& s) {
    const fs::path p = dir_ / name;
    EXPECT_TRUE(WriteSceneFile(p, s));
    return p;
  }

  // A blue sphere of radius 2 at the origin.
  fs::path SphereScene() {
    const SceneRecord s = fakes::SphereSceneRecord(0, 0, 1);
    return Write("sphere.3dx", s);
  }

  int Thumbnail(const std::vector<std::string>& args) { return RunThumbnailCommand(args); }

  fs::path dir_;
};

TEST_F(Pictures, RenderWritesPngForAPngNameAndBmpOtherwise) {
  const std::string scene = SphereScene().string();
  for (const char* name : {"out.png", "OUT.PNG", "out.Png"}) {
    const fs::path out = dir_ / name;
    ASSERT_EQ(RunRenderCommand({scene, out.string(), "--size", "160x120", "--no-grid"}), 0);
    // The signature is read from the file's own bytes, so a BMP written under a .png name would
    // fail here.
    EXPECT_EQ(Head(out, 8), "\x89PNG\r\n\x1a\n") << name;
    const QImage img(QString::fromStdString(out.string()), "png");
    ASSERT_EQ(img.size(), QSize(160, 120)) << name;
    // The sphere is at the origin, so the middle pixel shows it and a pixel near the corner shows
    // the background.
    EXPECT_TRUE(IsBlue(img.pixelColor(80, 60))) << name;
    EXPECT_TRUE(IsBackground(img.pixelColor(2, 2))) << name;
  }
  // Only a final ".png" counts: "out.png.bmp" ends in another extension and "outpng" has no dot.
  for (const char* name : {"out.bmp", "out.png.bmp", "outpng"}) {
    const fs::path out = dir_ / name;
    ASSERT_EQ(RunRenderCommand({scene, out.string(), "--size", "16x12"}), 0);
    EXPECT_EQ(Head(out, 2), "BM") << name;
  }
}

TEST_F(Pictures, ThumbnailIsTheStartUpViewWithoutTheGridAtTheAskedSize) {
  const std::string sphere = SphereScene().string();
  const std::string empty = Write("empty.3dx", SceneRecord{}).string();
  const fs::path out = dir_ / "t.png";

  ASSERT_EQ(Thumbnail({sphere, out.string()}), 0);
  QImage img(QString::fromStdString(out.string()), "png");
  // With no --size the width is 256 and the height three quarters of it, 192.
  ASSERT_EQ(img.size(), QSize(256, 192));
  EXPECT_TRUE(IsBlue(img.pixelColor(128, 96)));

  // The grid would cross the lower half; the thumbnail leaves it out.
  ASSERT_EQ(Thumbnail({"--size", "128", empty, out.string()}), 0);
  img.load(QString::fromStdString(out.string()), "png");
  ASSERT_EQ(img.size(), QSize(128, 96));
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3)
      ASSERT_TRUE(IsBackground(img.pixelColor(x, y))) << x << "," << y;

  // The argument is the width and the height is three quarters of it: 100 gives 75 and 1024 gives
  // 768. For the smallest sizes 0.75 becomes 1 and 1.5 becomes 2, so the height never falls to
  // zero.
  struct Size {
    const char* arg;
    QSize size;
  } sizes[] = {{"1", {1, 1}}, {"2", {2, 2}}, {"100", {100, 75}}, {"1024", {1024, 768}}};
  for (const Size& s : sizes) {
    ASSERT_EQ(Thumbnail({"--size", s.arg, sphere, out.string()}), 0) << s.arg;
    EXPECT_EQ(QImage(QString::fromStdString(out.string()), "png").size(), s.size) << s.arg;
  }
}

// The editor's start: the grid drawn at InitGL and in the first frame, then the frame kept.
class GriddedStart final : public LumenEvents {
 public:
  // Only references are kept, so the renderer and the view must outlive this object.
  GriddedStart(CXXX& r, Lumen& view) : r_(r), view_(view) {}
  void InitGL() override {
    r_.InitGL();
    view_.DrawGrid();
  }
  void Draw() override { r_.Draw(); }

 private:
  CXXX& r_;
  Lumen& view_;
};

// The start-up picture leaves the grid out of its start-up frame; the frame kept, with the
// grid or without, in every view, is the one the editor's gridded start leads to.
TEST_F(Pictures, TheStartUpPictureIsTheFrameAfterAGriddedStart) {
  auto scene = ReadSceneFile(ORVEL_DEMO_SCENE);  // every kind and a text
  ASSERT_TRUE(scene) << scene.error();
  for (const bool grid : {true, false})
    for (const int32_t view : {0, 2, 5}) {
      // The shared state is cleared before the scene is put in, so nothing a previous pass chose
      // reaches this one. The editor's renderer and the StartupView below both draw this same
      // shared Scene.
      ResetSharedState();
      Scene = scene.value();
      LumenOffscreen editor(160, 120);
      DesignPanel panel;
      CXXX renderer(editor, panel);
      GriddedStart events(renderer, editor);
      editor.SetEvents(&events);
      editor.InitGraphics();
      // This is the start-up frame, drawn with the grid whatever the pass asks for. It is not
      // compared; the frame drawn after the view and grid are set is the one read back.
      ASSERT_TRUE(editor.DrawFrame());
      // The view is chosen through the panel as the editor does it: two scroll values go to 0,
      // each followed by its own Pan, and then ViewS is called. View 0 needs none of this because
      // the start already shows it.
      if (view != 0) {
        panel.values[PanelBar::HScroll6] = 0;
        renderer.Pan();
        panel.values[PanelBar::HScroll7] = 0;
        renderer.Pan();
        int32_t chosen = view;
        renderer.ViewS(chosen);
      }
      renderer.m_Grids = grid;
      ASSERT_TRUE(editor.DrawFrame());
      auto expected = editor.ReadFrame();
      ASSERT_TRUE(expected);

      tool::StartupView picture(160, 120);
      ASSERT_TRUE(picture.Draw(view, grid));
      auto drawn = picture.View().ReadFrame();
      ASSERT_TRUE(drawn);
      // The frames are compared in full with no tolerance, so a single differing pixel fails the
      // pass.
      EXPECT_TRUE(drawn.value().rgb == expected.value().rgb) << "view " << view << " grid " << grid;
      // The events object is declared after the editor and so is destroyed before it; clearing the
      // pointer keeps the editor from holding one to a dead object.
      editor.SetEvents(nullptr);
    }
}

TEST_F(Pictures, ThumbnailDrawsAMeshModelAndRefusesABadOne) {
  const std::string empty = Write("empty.3dx", SceneRecord{}).string();
  const fs::path out = dir_ / "m.png";
  // A blue square facing the camera, as glTF-free OFF text with a colour after the face.
  const fs::path model = dir_ / "square.Off";
  // The counts are four vertices, one face and no edges. The face line gives its vertex count, the
  // indices 0 to 3 and then the colour 0 0 255. The square reaches 6 to each side of the origin,
  // so it covers the middle pixel, and the extension ".Off" shows that case does not matter.
  std::ofstream(model) << "OFF\n4 1 0\n-6 -6 0\n6 -6 0\n6 6 0\n-6 6 0\n4 0 1 2 3 0 0 255\n";
  ASSERT_EQ(Thumbnail({"--model", model.string(), empty, out.string()}), 0);
  QImage img(QString::fromStdString(out.string()), "png");
  EXPECT_TRUE(IsBlue(img.pixelColor(128, 96)));
  // The face names vertices 0, 1 and 2 but the file has only one vertex, so the model must be
  // refused.
  std::ofstream(dir_ / "bad.off") << "OFF\n1 1 0\n0 0 0\n3 0 1 2\n";
  // The good picture is replaced by a marker, so that a refused command that still wrote to the
  // output would be noticed.
  std::ofstream(out) << "old";
  EXPECT_EQ(Thumbnail({"--model", (dir_ / "bad.off").string(), empty, out.string()}), 1);
  EXPECT_EQ(Head(out, 3), "old");
  // A missing option value is a wrong command line and gives 2, while a model that cannot be read
  // gives 1.
  EXPECT_EQ(Thumbnail({empty, out.string(), "--model"}), 2);
}

TEST_F(Pictures, ThumbnailRefusesBadInputAndLeavesTheOutputAlone) {
  const std::string scene = SphereScene().string();
  const fs::path out = dir_ / "keep.png";
  std::ofstream(out) << "old";
  const std::string fifo = (dir_ / "pipe.3dx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path shortScene = dir_ / "short.3dx";
  // A hundred zero bytes are too few for a scene record.
  std::ofstream(shortScene, std::ios::binary) << std::string(100, '\0');

  // The exit code tells the kinds of failure apart: 2 for a wrong command line, 1 for an input
  // that cannot be used and 3, checked after the loop, for an output that cannot be written.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{}, 2},
      {{scene}, 2},
      {{scene, out.string(), "extra"}, 2},
      {{"--size", scene, out.string()}, 2},
      {{"--size", "0", scene, out.string()}, 2},
      {{"--size", "1025", scene, out.string()}, 2},
      {{"--size", "12x9", scene, out.string()}, 2},
      {{"--size", "-5", scene, out.string()}, 2},
      {{"--bogus", scene, out.string()}, 2},
      {{(dir_ / "missing.3dx").string(), out.string()}, 1},
      {{fifo, out.string()}, 1},  // would wait for a writer
      {{dir_.string(), out.string()}, 1},
      {{shortScene.string(), out.string()}, 1},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Thumbnail(c.args), c.code) << joined;
  }
  // Ten bytes are asked for although "old" has three, so bytes appended to the file would show as
  // well.
  EXPECT_EQ(Head(out, 10), "old");
  // The first output lies in a folder that does not exist and the second is itself a folder.
  EXPECT_EQ(Thumbnail({scene, (dir_ / "no" / "dir" / "t.png").string()}), 3);
  EXPECT_EQ(Thumbnail({scene, dir_.string()}), 3);
}

// An empty output name is refused in the same words by every command that writes one.
TEST_F(Pictures, AnEmptyOutputNameIsRefusedAlike) {
  const std::string scene = SphereScene().string();
  struct Case {
    std::vector<std::string> args;
    bool thumbnail;
    const char* said;
  } cases[] = {
      {{scene, "", "--size", "8x8"},
       false,
       "orvel-scene render: cannot write \"\": no file name\n"},
      {{scene, "", "--size", "8x8", "--no-grid"},
       false,
       "orvel-scene render: cannot write \"\": no file name\n"},
      {{scene, ""}, true, "orvel-scene thumbnail: cannot write \"\": no file name\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    // An empty name counts as an output that cannot be written, so the code is 3 and not the 2 of
    // a wrong command line.
    EXPECT_EQ(c.thumbnail ? Thumbnail(c.args) : RunRenderCommand(c.args), 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
  }
}

// A thumbnail service creates the output, runs the command on its name and reads the
// picture through the handle it already holds.
TEST_F(Pictures, ThumbnailFillsAnOutputThatIsAlreadyOpen) {
  const std::string scene = SphereScene().string();
  const fs::path out = dir_ / "made-by-the-service.png";
  // O_EXCL makes the call fail if the name is already taken, so the handle surely belongs to a
  // new, empty file.
  const int fd = ::open(out.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(Thumbnail({"--size", "64", scene, out.string()}), 0);
  std::string got;
  char buffer[4096];
  ssize_t n;
  // Each read starts at the number of bytes already collected, so the handle's own position does
  // not matter. The handle stays with the file it opened: had the command put a new file in its
  // place under the same name, this would read nothing and the size check below would fail.
  while ((n = ::pread(fd, buffer, sizeof buffer, off_t(got.size()))) > 0)
    got.append(buffer, size_t(n));
  ::close(fd);
  ASSERT_GT(got.size(), 8u);
  EXPECT_EQ(got.substr(0, 8), "\x89PNG\r\n\x1a\n");
  QImage img;
  ASSERT_TRUE(img.loadFromData(reinterpret_cast<const uchar*>(got.data()), int(got.size()), "png"));
  EXPECT_EQ(img.size(), QSize(64, 48));
  EXPECT_TRUE(IsBlue(img.pixelColor(32, 24)));
}

TEST_F(Pictures, ThumbnailOfTheHostileSceneShowsTheTori) {
  const fs::path out = dir_ / "tori.png";
  ASSERT_EQ(Thumbnail({Write("tori.3dx", testing::CostlyTori()).string(), out.string()}), 0);
  const QImage img(QString::fromStdString(out.string()), "png");
  ASSERT_EQ(img.size(), QSize(256, 192));
  // The picture has 256 x 192 = 49152 pixels, so more than 500 blue ones is about one in a
  // hundred: enough to show that the tori were drawn and not skipped for their cost.
  int blue = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) blue += IsBlue(img.pixelColor(x, y));
  EXPECT_GT(blue, 500);
}

// The limit bounds what reaches the GL: the triangles of one torus, counted by the GL.
TEST(SubdivisionLimit, BoundsTheTrianglesOfEveryDividedSolid) {
  LumenOffscreen view(64, 48);
  LumenEvents none;
  view.SetEvents(&none);
  view.InitGraphics();
  ASSERT_TRUE(view.LastError().empty()) << view.LastError();
  ASSERT_TRUE(view.DrawFrame());
  // The query functions are looked up at run time, with their types taken from glext.h, and all
  // four are checked before the first is called.
  auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(eglGetProcAddress("glGenQueries"));
  auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(eglGetProcAddress("glBeginQuery"));
  auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(eglGetProcAddress("glEndQuery"));
  auto result =
      reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(eglGetProcAddress("glGetQueryObjectuiv"));
  ASSERT_TRUE(genQueries && beginQuery && endQuery && result);
  GLuint query = 0;
  genQueries(1, &query);
  // The query counts the triangles produced by the calls inside draw, before clipping, so the
  // small 64x48 view does not lower the number. Reading GL_QUERY_RESULT waits for the count to be
  // ready, which lets one query object serve every measurement in turn.
  auto triangles = [&](auto draw) {
    beginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    endQuery(GL_PRIMITIVES_GENERATED);
    GLuint n = 0;
    result(query, GL_QUERY_RESULT, &n);
    return n;
  };
  // The solids are drawn outside DrawFrame, so the context has to be made current by hand first.
  ASSERT_TRUE(view.MakeCurrent());
  const int32_t big = 100000;
  // Measured before a limit is set, to show that the bounds below come from the limit and not from
  // the torus itself.
  const GLuint free = triangles([&] { view.FrameCanvas().SolidTorus(0.5, 2, big, big); });
  view.SetSubdivisionLimit(48);
  const GLuint torus = triangles([&] { view.FrameCanvas().SolidTorus(0.5, 2, big, big); });
  const GLuint small = triangles([&] { view.FrameCanvas().SolidTorus(0.5, 2, 6, 4); });
  const GLuint sphere = triangles([&] { view.FrameCanvas().SolidSphere(1, big, big); });
  int32_t sl = big, st = big;
  const GLuint cylinder = triangles([&] { view.FrameCanvas().SolidCylinder(1, 1, 2, sl, st); });
  EXPECT_GT(free, 100000u);
  // Each cell of the division gives two triangles, so 48 by 48 gives at most 4608. The lower bound
  // of 3200 shows that the limit does not coarsen the torus much further than asked.
  EXPECT_LE(torus, 2u * 48 * 48);
  EXPECT_GT(torus, 2u * 40 * 40);
  EXPECT_EQ(small, 2u * 6 * 4);  // below the limit nothing changes
  EXPECT_LE(sphere, 2u * 48 * 48);
  // The bound has 2 * 48 = 96 triangles more than the sphere's, 4704 in all, which is room for two
  // ends of 48 triangles each.
  EXPECT_LE(cylinder, 2u * 48 * 48 + 2 * 48);
  view.SetSubdivisionLimit(0);
  // A limit of 0 takes the set limit away, but a division of 100000 still draws no more than one
  // of 512.
  EXPECT_EQ(triangles([&] { view.FrameCanvas().SolidSphere(1, big, big); }),
            triangles([&] { view.FrameCanvas().SolidSphere(1, 512, 512); }));
}

}  // namespace
}  // namespace orvel
