// SaveViewBMP against a real GL context: the file holds the pixels that were drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "export/SaveViewBMP.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing file shows up as a wrong size
// or content in the checks that follow.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// BMP numbers are little-endian. The bytes promote to int before shifting, so the top one is cast
// first to keep its high bit out of the sign.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Members stand in the file's byte order, so blue is {255, 0, 0} and red {0, 0, 255}.
struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

// Pixel (x, y) of a BMP file, y counted from the bottom as GL does.
Bgr PixelAt(const std::vector<uint8_t>& f, int x, int y) {
  // The width is read from the file's own header at offset 18, so the lookup follows what was
  // saved and not what was asked for. Rows are padded to 4 bytes: a width of 101 takes 303 bytes
  // and the stride becomes 304. Pixels start at 58, after 54 header bytes and one 4-byte colour
  // entry.
  const int w = static_cast<int>(U32(f, 18));
  int stride = w * 3;
  if (stride % 4) stride += 4 - stride % 4;
  const std::size_t at = 58 + static_cast<std::size_t>(y) * stride + 3 * x;
  return {f[at], f[at + 1], f[at + 2]};
}

// Each test gets its own GL context, offscreen surface and folder, while the application object is
// made once and shared. A test has to call DrawPicture before saving, since the framebuffer bound
// there and its viewport are what the save works on.
class SaveViewBmp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static because QGuiApplication keeps a reference to argc and the argv pointer, which must
    // stay valid for as long as the application exists.
    static int argc = 1;
    static char name[] = "save_view_bmp_gltest";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
  }

  void SetUp() override {
    ctx_ = std::make_unique<QOpenGLContext>();
    ASSERT_TRUE(ctx_->create());
    surface_ = std::make_unique<QOffscreenSurface>();
    // The surface takes the format the created context really got, because makeCurrent needs the
    // two to be compatible. The context therefore has to be created first.
    surface_->setFormat(ctx_->format());
    surface_->create();
    ASSERT_TRUE(ctx_->makeCurrent(surface_.get()));
    dir_ = orvel::fakes::FreshTestFolder("orvel_bmp_");
  }

  void TearDown() override {
    // The framebuffer is a GL object of this context, so it goes while the context is still
    // current.
    fbo_.reset();
    if (ctx_) ctx_->doneCurrent();
    fs::remove_all(dir_);
  }

  // A framebuffer of w × h: red everywhere, blue in the lower left 10 × 10 pixels,
  // green in the upper right 10 × 10.
  void DrawPicture(int w, int h) {
    // Stays bound after the function returns, which makes it the source of the pixels that are
    // saved.
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(w, h);
    ASSERT_TRUE(fbo_->bind());
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear respects the scissor box, so rectangles can be painted without shaders or geometry.
    // Its origin is the lower left corner. At 16x8 the two boxes overlap and reach past the
    // picture, so tests of that size check file sizes and results, not colours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(w - 10, h - 10, 10, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glFinish();
  }

  static inline QGuiApplication* app_ = nullptr;
  std::unique_ptr<QOpenGLContext> ctx_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  fs::path dir_;
};

TEST_F(SaveViewBmp, FileHoldsTheDrawnPixels) {
  DrawPicture(640, 480);
  const fs::path out = dir_ / "view.bmp";
  ASSERT_TRUE(mSaveBMP::SaveViewBMP(out.string(), 0, 0, 640, 480));
  const auto f = ReadAll(out);
  ASSERT_EQ(f.size(), 921658u);  // 641 wide asked, cut back to the viewport's 640
  EXPECT_EQ(U32(f, 18), 640u);
  EXPECT_EQ(U32(f, 22), 480u);
  // The blue square covers 0 to 9 both ways, so (9, 9) is its last pixel and (10, 10) the first
  // red one. Blue at the bottom left and green at the top right together would expose a flipped
  // picture or swapped channels.
  EXPECT_EQ(PixelAt(f, 0, 0), (Bgr{255, 0, 0}));  // blue, lower left
  EXPECT_EQ(PixelAt(f, 9, 9), (Bgr{255, 0, 0}));
  EXPECT_EQ(PixelAt(f, 10, 10), (Bgr{0, 0, 255}));  // red
  EXPECT_EQ(PixelAt(f, 320, 240), (Bgr{0, 0, 255}));
  EXPECT_EQ(PixelAt(f, 639, 479), (Bgr{0, 255, 0}));  // green, upper right
}

TEST_F(SaveViewBmp, WidthOneLargerThanAskedAndCutToTheViewport) {
  DrawPicture(101, 50);
  const fs::path out = dir_ / "a.bmp";
  // 99 + 1 = 100 fits; the height gets no extra pixel.
  ASSERT_TRUE(mSaveBMP::SaveViewBMP(out.string(), 0, 0, 99, 40));
  auto f = ReadAll(out);
  EXPECT_EQ(U32(f, 18), 100u);
  EXPECT_EQ(U32(f, 22), 40u);
  EXPECT_EQ(f.size(), 58u + 300u * 40u);
  // Asked larger than the viewport both ways: cut to it.
  ASSERT_TRUE(mSaveBMP::SaveViewBMP(out.string(), 0, 0, 500, 500));
  // 500 + 1 is cut to the viewport's 101, whose rows need 303 bytes and one of padding; 100 pixels
  // above took exactly 300 and none.
  f = ReadAll(out);
  EXPECT_EQ(U32(f, 18), 101u);
  EXPECT_EQ(U32(f, 22), 50u);
  EXPECT_EQ(f.size(), 58u + 304u * 50u);
  EXPECT_EQ(f[58 + 303], 0);  // the row's padding byte
  EXPECT_EQ(PixelAt(f, 100, 49), (Bgr{0, 255, 0}));
}

TEST_F(SaveViewBmp, ReplacesAnOlderLongerFileCompletely) {
  const fs::path out = dir_ / "old.bmp";
  std::ofstream(out, std::ios::binary) << std::string(100000, 'x');
  DrawPicture(16, 8);
  ASSERT_TRUE(mSaveBMP::SaveViewBMP(out.string(), 0, 0, 15, 8));
  // 15 + 1 = 16 pixels take 48 bytes a row without padding, so the file is 442 bytes and nothing
  // of the old 100000 may remain behind it.
  EXPECT_EQ(fs::file_size(out), 58u + 48u * 8u);
}

TEST_F(SaveViewBmp, ErrorsReturnFalse) {
  DrawPicture(16, 8);
  EXPECT_FALSE(mSaveBMP::SaveViewBMP("", 0, 0, 15, 8));
  EXPECT_FALSE(mSaveBMP::SaveViewBMP((dir_ / "no" / "such" / "x.bmp").string(), 0, 0, 15, 8));
  EXPECT_FALSE(mSaveBMP::SaveViewBMP(dir_.string(), 0, 0, 15, 8));  // a folder
  EXPECT_TRUE(fs::is_directory(dir_));
  // The region starts at x = 20 in a viewport 16 wide, so nothing is left after cutting. That must
  // fail before any file is created.
  EXPECT_FALSE(mSaveBMP::SaveViewBMP((dir_ / "y.bmp").string(), 20, 0, 15, 8));  // off view
  EXPECT_FALSE(fs::exists(dir_ / "y.bmp"));
  // The same region with a usable path succeeds, so the failures above came from their arguments
  // and not from the GL state.
  ASSERT_TRUE(mSaveBMP::SaveViewBMP((dir_ / "ok.bmp").string(), 0, 0, 15, 8));
}

// An old picture stays whole when the new one cannot be written, and the reason is given.
TEST_F(SaveViewBmp, FailuresLeaveTheOldPictureWhole) {
  namespace fk = orvel::fakes;
  DrawPicture(16, 8);
  const fs::path out = dir_ / "old.bmp";
  const std::vector<uint8_t> old(100000, 'x');
  for (fk::FailAt at : fk::kEveryFailure) {
    SCOPED_TRACE(fk::Name(at));
    fk::Put(out, old);
    // Declared outside the block so that the failing file operations go out of scope before the
    // checks below read the folder.
    orvel::Status st = orvel::Status::Ok();
    {
      orvel::ScopedFileOps failing(fk::FailingOps(at));
      st = mSaveBMP::WriteViewBMP(out.string(), 0, 0, 15, 8);
    }
    // The caller gets the system's own text for the error number, unchanged.
    EXPECT_EQ(st.error(), std::generic_category().message(fk::InjectedErrno(at)));
    EXPECT_EQ(ReadAll(out), old);
    // The old picture is the only entry, so no temporary file is left behind.
    EXPECT_EQ(fk::Listing(dir_), std::vector<std::string>{"old.bmp"});
  }
  {
    fk::Unwritable locked(out);
    ASSERT_TRUE(locked.ok);
    EXPECT_EQ(mSaveBMP::WriteViewBMP(out.string(), 0, 0, 15, 8).error(),
              std::generic_category().message(locked.Errno()));
  }
  {
    // Here the folder is locked instead of the file. Each lock has its own block, so the first is
    // gone before the second begins.
    fk::Unwritable locked(dir_);
    ASSERT_TRUE(locked.ok);
    EXPECT_EQ(mSaveBMP::WriteViewBMP(out.string(), 0, 0, 15, 8).error(),
              std::generic_category().message(locked.Errno()));
  }
  EXPECT_EQ(ReadAll(out), old);
  EXPECT_EQ(fk::Listing(dir_), std::vector<std::string>{"old.bmp"});
  {
    fk::SmallDisk disk(dir_ / "disk", 64);
    // Where the small disk cannot be set up, this part is skipped without failing the test.
    if (disk.ok) {
      const fs::path small = dir_ / "disk" / "old.bmp";
      fk::Put(small, std::vector<uint8_t>(100, 'x'));
      disk.Fill(100);
      // 200 pixels take 600 bytes a row, so the new file would need 60058 bytes, and the write has
      // to end in ENOSPC with the 100-byte file untouched.
      DrawPicture(200, 100);
      EXPECT_EQ(mSaveBMP::WriteViewBMP(small.string(), 0, 0, 199, 100).error(),
                std::generic_category().message(ENOSPC));
      EXPECT_EQ(ReadAll(small), std::vector<uint8_t>(100, 'x'));
      EXPECT_EQ(fk::Listing(dir_ / "disk"), (std::vector<std::string>{"filler", "old.bmp"}));
    }
  }
  // A link stays a link; the picture goes where it points.
  fs::create_symlink("old.bmp", dir_ / "link.bmp");
  DrawPicture(16, 8);
  ASSERT_TRUE(mSaveBMP::WriteViewBMP((dir_ / "link.bmp").string(), 0, 0, 15, 8));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
  // Measured at the link's target: it shrank from 100000 bytes to 442, so the new picture replaced
  // the file behind the link.
  EXPECT_EQ(fs::file_size(out), 58u + 48u * 8u);
}

TEST_F(SaveViewBmp, NoContextReturnsFalse) {
  DrawPicture(16, 8);
  // Released while the context is still current. TearDown resets the pointer again, which does
  // nothing on an empty one.
  fbo_.reset();
  ctx_->doneCurrent();
  EXPECT_FALSE(mSaveBMP::SaveViewBMP((dir_ / "none.bmp").string(), 0, 0, 15, 8));
  EXPECT_FALSE(fs::exists(dir_ / "none.bmp"));
}

}  // namespace
