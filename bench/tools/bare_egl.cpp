// The bare reference for orvel-scene's one-shot pictures: one surfaceless EGL context, a
// framebuffer object, fixed-function lighting, one object of each kind (GLU quadrics, a
// torus, boxes, two polyhedra), with --grid the editor's grid (smoothed, blended lines and
// the axes, as the renderer draws it), and one extruded text found through fontconfig, read back
// and written as a PNG (scaled down through Qt, as the thumbnail does, at zlib's
// fastest level as orvel-scene writes PNG) or a 24-bit BMP. The file is written the safe
// way, as orvel-scene writes its outputs: a temporary file beside it, fsynced, renamed
// over it, the folder fsynced. With --frames N it draws N frames, the scene turned a step
// about the vertical each, into a folder OUT of frame0001.png ...: each file written into a
// hidden folder beside it, then each file's data synced, the hidden folder synced, renamed
// to OUT and OUT's folder synced, as orvel-scene turntable writes a folder of frames.
// No renderer, no panel, no tables: what any program drawing the demo scene pays.
// Usage: bench_bare_egl [--bmp] [--grid] [--size WxH] [--out WxH] [--frames N] OUT
#include <EGL/egl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
//
#include <EGL/eglext.h>
#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/editor/EditorGrid.h"

namespace {

template <class F>
F Proc(const char* name) {
  return reinterpret_cast<F>(eglGetProcAddress(name));
}

std::string FaceFile(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

void Box(float w, float h, float d) {
  const float x = w / 2, y = h / 2, z = d / 2;
  const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const float v[6][4][3] = {{{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}},
                            {{-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}},
                            {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}},
                            {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}},
                            {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}},
                            {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}};
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; ++f) {
    glNormal3fv(n[f]);
    for (int i = 0; i < 4; ++i) glVertex3fv(v[f][i]);
  }
  glEnd();
}

void Torus(float inner, float outer, int sides, int rings) {
  const float pi2 = 6.2831853f;
  for (int i = 0; i < rings; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= sides; ++j) {
      for (int k = 1; k >= 0; --k) {
        const float s = pi2 * float((i + k) % rings) / float(rings);
        const float t = pi2 * float(j % sides) / float(sides);
        glNormal3f(std::cos(s) * std::cos(t), std::sin(s) * std::cos(t), std::sin(t));
        const float r = outer + inner * std::cos(t);
        glVertex3f(r * std::cos(s), r * std::sin(s), inner * std::sin(t));
      }
    }
    glEnd();
  }
}

void Triangles(const float (*v)[3], const int (*f)[3], int faces) {
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < faces; ++i) {
    const float* a = v[f[i][0]];
    const float* b = v[f[i][1]];
    const float* c = v[f[i][2]];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    glNormal3f(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]);
    glVertex3fv(a), glVertex3fv(b), glVertex3fv(c);
  }
  glEnd();
}

void Scene(bool grid, double turn) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, 4.0 / 3.0, 0.1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(-1, 3, 10, 0, 0, 0, 0, 1, 0);
  glRotated(turn, 0, 1, 0);
  const GLfloat light[] = {5, 10, 10, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHTING), glEnable(GL_LIGHT0), glEnable(GL_DEPTH_TEST), glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  if (grid) orvel::bench::DrawEditorGrid();  // the renderer's grid: smoothed, blended, with axes
  GLUquadric* q = gluNewQuadric();
  gluQuadricNormals(q, GLU_SMOOTH);
  auto place = [](float x, float y, float r, float g, float b) {
    glPopMatrix(), glPushMatrix();
    glTranslatef(x, y, 0);
    glColor3f(r, g, b);
  };
  glPushMatrix();
  place(-3, 1, 1, 0, 0), gluSphere(q, 0.8, 48, 48);
  place(-1, 1, 0, 1, 0), gluCylinder(q, 0.7, 0, 1.5, 48, 1);
  place(1, 1, 0, 0, 1), Box(1.2f, 0.8f, 0.6f);
  place(3, 1, 1, 1, 0), Box(1, 1, 1);
  place(-3, -1, 1, 0, 1), Torus(0.25f, 0.7f, 48, 48);
  place(-1, -1, 0, 1, 1), gluCylinder(q, 0.5, 0.5, 1.2, 48, 1);
  const float ico[12][3] = {{-1, 1.618f, 0}, {1, 1.618f, 0}, {-1, -1.618f, 0}, {1, -1.618f, 0},
                            {0, -1, 1.618f}, {0, 1, 1.618f}, {0, -1, -1.618f}, {0, 1, -1.618f},
                            {1.618f, 0, -1}, {1.618f, 0, 1}, {-1.618f, 0, -1}, {-1.618f, 0, 1}};
  const int icoF[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  place(1, -1, 0.8f, 0.4f, 0.2f), glScalef(0.4f, 0.4f, 0.4f), Triangles(ico, icoF, 20);
  const float tet[4][3] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
  const int tetF[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  place(3, -1, 0.2f, 0.4f, 0.8f), glScalef(0.5f, 0.5f, 0.5f), Triangles(tet, tetF, 4);
  glPopMatrix();
  gluDeleteQuadric(q);

  // The face is asked of fontconfig as the renderer asks it; its Latin-only match lacks the
  // Cyrillic letters, so the glyphs come from the fallback face, as the renderer's do.
  const std::string face = FaceFile("Comic Sans MS");
  FTExtrudeFont font(face.find("DejaVu") == std::string::npos
                         ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
                         : face.c_str());
  if (!font.Error() && font.FaceSize(72)) {
    font.Depth(10);
    glPushMatrix();
    glTranslatef(-3, -3, 0);
    glScalef(0.01f, 0.01f, 0.01f);
    glColor3f(1, 1, 1);
    font.Render("Привет, Orvel!");
    glPopMatrix();
  }
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool Sync(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

// `n` bytes into a new file at `path`, not synced.
bool WriteNew(const std::string& path, const void* data, size_t n) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = write(fd, data, n) == ssize_t(n);
  return close(fd) == 0 && ok;
}

// Replaces `path` with the bytes: a temporary file beside it, fsynced, renamed, the folder
// fsynced.
bool WriteAll(const char* path, const void* data, size_t n) {
  const std::string temp = std::string(path) + ".tmp";
  unlink(temp.c_str());
  if (!WriteNew(temp, data, n) || !Sync(temp, O_RDONLY) || rename(temp.c_str(), path) != 0)
    return false;
  return Sync(FolderOf(path), O_RDONLY | O_DIRECTORY);
}

QByteArray Png(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(80);  // zlib's fastest level, as orvel-scene writes PNG
  if (!writer.write(picture)) bytes.clear();
  return bytes;
}

// The frames into a hidden folder beside `out`, synced once at the end and renamed to it.
bool WriteFrames(const std::string& out, int frames, int w, int h, bool grid) {
  std::string work = FolderOf(out) + "/.frames.XXXXXX";
  if (!mkdtemp(work.data())) return false;
  std::vector<std::string> names;
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
  for (int k = 0; k < frames; ++k) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Scene(grid, 360.0 * k / frames);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const QByteArray png =
        Png(QImage(pixels.data(), w, h, w * 4, QImage::Format_RGBA8888).mirrored());
    char name[32];
    std::snprintf(name, sizeof name, "/frame%04d.png", k + 1);
    names.push_back(work + name);
    if (png.isEmpty() || !WriteNew(names.back(), png.constData(), size_t(png.size()))) return false;
  }
  for (const std::string& n : names)
    if (!Sync(n, O_RDONLY)) return false;
  if (!Sync(work, O_RDONLY | O_DIRECTORY) || rename(work.c_str(), out.c_str()) != 0) return false;
  return Sync(FolderOf(out), O_RDONLY | O_DIRECTORY);
}

bool WriteBmp(const char* path, const std::vector<unsigned char>& bgr, int w, int h) {
  const int row = (w * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + size_t(row) * size_t(h), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = (unsigned char)(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, uint32_t(file.size())), put32(10, 54), put32(14, 40), put32(18, uint32_t(w));
  put32(22, uint32_t(h)), file[26] = 1, file[28] = 24;
  put32(34, uint32_t(row * h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&file[54 + size_t(y) * size_t(row)], &bgr[size_t(y) * size_t(w) * 3],
                size_t(w) * 3);
  return WriteAll(path, file.data(), file.size());
}

}  // namespace

int main(int argc, char** argv) {
  bool bmp = false, grid = false;
  int w = 640, h = 480, ow = 256, oh = 192, frames = 0;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--bmp")
      bmp = true;
    else if (a == "--grid")
      grid = true;
    else if (a == "--size" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &w, &h);
    else if (a == "--out" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &ow, &oh);
    else if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else
      out = argv[i];
  }
  if (!out || w < 1 || h < 1 || ow < 1 || oh < 1) {
    std::fprintf(stderr,
                 "usage: bench_bare_egl [--bmp] [--grid] [--size WxH] [--out WxH] [--frames N] "
                 "OUT\n");
    return 2;
  }
  auto platformDisplay = Proc<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
  EGLDisplay display =
      platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                      : EGL_NO_DISPLAY;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
      !eglBindAPI(EGL_OPENGL_API)) {
    std::fprintf(stderr, "no EGL\n");
    return 4;
  }
  const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_BIT,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) config = nullptr;
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    std::fprintf(stderr, "no GL context\n");
    return 4;
  }
  auto genFb = Proc<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
  auto bindFb = Proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
  auto genRb = Proc<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
  auto bindRb = Proc<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
  auto storage = Proc<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
  auto attach = Proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
  GLuint fb = 0, rb[2] = {0, 0};
  genFb(1, &fb), bindFb(GL_FRAMEBUFFER, fb), genRb(2, rb);
  bindRb(GL_RENDERBUFFER, rb[0]), storage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  bindRb(GL_RENDERBUFFER, rb[1]), storage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  glViewport(0, 0, w, h);
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  if (frames > 0) return WriteFrames(out, frames, w, h, grid) ? 0 : 3;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Scene(grid, 0);
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, bmp ? GL_BGR : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  if (bmp) return WriteBmp(out, pixels, w, h) ? 0 : 3;
  QImage frame(pixels.data(), w, h, w * 3, QImage::Format_RGB888);
  QImage picture = frame.mirrored();
  if (ow != w || oh != h)
    picture = picture.scaled(ow, oh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QByteArray bytes = Png(picture);
  if (bytes.isEmpty()) return 3;
  return WriteAll(out, bytes.constData(), size_t(bytes.size())) ? 0 : 3;
}
