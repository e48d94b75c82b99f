// The mesh model's costs, one figure a run so that a script can interleave fresh processes:
//   make FILE         writes a binary STL of a sphere of 1,000,000 triangles
//   load-ours FILE    the model command's reader (ReadMeshFile with the process's memory limit)
//   load-plain FILE   a plain reader: the whole file read, its triangles copied out
//   frame-ours FILE   the renderer's frame with the file loaded as the model
//   frame-bare FILE   the renderer's frame without the model, plus one VBO of the same lit
//                     triangles drawn with glDrawArrays, back faces culled
//   first-ours FILE   LoadModel and the first 64x48 frame, timed together
//   first-bare FILE   the whole file read, its triangles copied out and drawn in that frame
// Each prints "ms=… peak_mb=… resident_mb=…" (loads) or "ms=…" (frames: the median of 30).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/RendererView.h"
#include "exchange/MemoryLimit.h"
#include "exchange/MeshRead.h"
#include "render/LumenOffscreen.h"
#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// VmHWM (peak) or VmRSS (now) of this process, in MB.
double StatusMb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
  return -1;
}

void Put(std::string& s, float f) {
  char b[4];
  std::memcpy(b, &f, 4);
  s.append(b, 4);
}

int Make(const char* file) {
  // 500 rings of 1000 quads, two triangles each, counter-clockwise from outside.
  const int rings = 500, segments = 1000;
  const double r = 3, pi = 3.14159265358979323846;
  auto at = [&](int i, int j) {
    const double t = pi * i / rings, p = 2 * pi * j / segments;
    return std::array<float, 3>{float(r * std::sin(t) * std::cos(p)), float(r * std::cos(t)),
                                float(r * std::sin(t) * std::sin(p))};
  };
  std::string s(80, ' ');
  const uint32_t n = uint32_t(rings) * segments * 2;
  s.append(reinterpret_cast<const char*>(&n), 4);
  s.reserve(84 + std::size_t(n) * 50);
  auto tri = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    for (int k = 0; k < 3; ++k) Put(s, 0);
    for (const auto& v : {a, c, b})  // outward: the ring order runs clockwise seen from out
      for (float f : v) Put(s, f);
    s.append(2, '\0');
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  std::ofstream(file, std::ios::binary) << s;
  std::printf("triangles=%u bytes=%zu\n", n, s.size());
  return 0;
}

int LoadOurs(const char* file) {
  const auto t = Clock::now();
  auto mesh = exchange::ReadMeshFile(file, exchange::ReadLimits{MemoryLimit()});
  const double ms = Since(t);
  if (!mesh) return std::fprintf(stderr, "%s\n", mesh.error().c_str()), 1;
  std::printf("ms=%.1f peak_mb=%.1f resident_mb=%.1f\n", ms, StatusMb("VmHWM:"),
              StatusMb("VmRSS:"));
  return mesh.value().objects.empty();
}

int LoadPlain(const char* file) {
  const auto t = Clock::now();
  const int fd = ::open(file, O_RDONLY);
  if (fd < 0) return 1;
  std::vector<unsigned char> bytes(std::size_t(::lseek(fd, 0, SEEK_END)));
  ::lseek(fd, 0, SEEK_SET);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  std::vector<std::array<float, 12>> triangles(count);  // normal and three corners
  for (uint32_t k = 0; k < count; ++k)
    std::memcpy(triangles[k].data(), bytes.data() + 84 + std::size_t(k) * 50, 48);
  const double ms = Since(t);
  std::printf("ms=%.1f peak_mb=%.1f resident_mb=%.1f\n", ms, StatusMb("VmHWM:"),
              StatusMb("VmRSS:"));
  return triangles.empty();
}

int Frame(const char* file, bool bare) {
  bench::RendererView drawn(1280, 720);
  LumenOffscreen& view = drawn.view;
  CXXX& renderer = drawn.renderer;
  bench::FrameEvents& events = drawn.events;
  if (!view.LastError().empty() || !view.DrawFrame()) return std::fprintf(stderr, "no GL\n"), 1;
  renderer.m_Grids = false;
  if (!LoadModel(file)) return 1;
  GLuint vbo = 0;
  GLsizei vertices = 0;
  if (bare) {
    // The same triangles, positions and normals interleaved, in one buffer.
    std::vector<float> data;
    for (const auto& o : ModelMesh.objects)
      for (uint32_t i : o.indices) {
        data.insert(data.end(), o.positions[i].begin(), o.positions[i].end());
        data.insert(data.end(), o.normals[i].begin(), o.normals[i].end());
      }
    vertices = GLsizei(data.size() / 6);
    ModelMesh = {};
    ModelIsMesh = false;
    ModelLoaded = kFalse;
    events.draw = [&] {
      renderer.Draw();
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_NORMAL_ARRAY);
      glVertexPointer(3, GL_FLOAT, 24, nullptr);
      glNormalPointer(GL_FLOAT, 24, reinterpret_cast<const void*>(12));
      glColor3f(1, 1, 1);
      glDrawArrays(GL_TRIANGLES, 0, vertices);
      glDisableClientState(GL_NORMAL_ARRAY);
      glDisableClientState(GL_VERTEX_ARRAY);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glDisable(GL_CULL_FACE);
    };
    view.MakeCurrent();
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  } else {
    ModelLoaded = kTrue;
  }
  std::vector<double> times;
  for (int k = 0; k < 33; ++k) {
    const auto t = Clock::now();
    if (!view.DrawFrame()) return 1;
    glFinish();
    if (k >= 3) times.push_back(Since(t));  // the first frames make the buffers
  }
  std::sort(times.begin(), times.end());
  std::printf("ms=%.2f\n", times[times.size() / 2]);
  return 0;
}

// The load and the first frame of a small view (64x48, as a thumbnail) from one clock:
// ours through LoadModel and the renderer's frame; the bare side reads the whole file,
// copies its corners and facet normals into two arrays and draws them in the same frame
// with one glDrawArrays, lit, back faces culled.
int FirstFrame(const char* file, bool bare) {
  bench::RendererView drawn(64, 48);
  LumenOffscreen& view = drawn.view;
  CXXX& renderer = drawn.renderer;
  bench::FrameEvents& events = drawn.events;
  if (!view.LastError().empty() || !view.DrawFrame()) return std::fprintf(stderr, "no GL\n"), 1;
  renderer.m_Grids = false;
  glFinish();
  const auto t = Clock::now();
  // Measured after the frame, while what it drew is still held.
  auto Report = [&] {
    std::printf("ms=%.1f peak_mb=%.1f resident_mb=%.1f\n", Since(t), StatusMb("VmHWM:"),
                StatusMb("VmRSS:"));
    return 0;
  };
  if (bare) {
    const int fd = ::open(file, O_RDONLY);
    if (fd < 0) return 1;
    std::vector<unsigned char> bytes(std::size_t(::lseek(fd, 0, SEEK_END)));
    ::lseek(fd, 0, SEEK_SET);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    ::close(fd);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    std::vector<float> xyz(std::size_t(count) * 9), normals(std::size_t(count) * 9);
    for (uint32_t k = 0; k < count; ++k) {
      const unsigned char* r = bytes.data() + 84 + std::size_t(k) * 50;
      for (int c = 0; c < 3; ++c) std::memcpy(&normals[std::size_t(k) * 9 + 3 * c], r, 12);
      std::memcpy(&xyz[std::size_t(k) * 9], r + 12, 36);
    }
    events.draw = [&] {
      renderer.Draw();
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_NORMAL_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, xyz.data());
      glNormalPointer(GL_FLOAT, 0, normals.data());
      glColor3f(1, 1, 1);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(count) * 3);
      glDisableClientState(GL_NORMAL_ARRAY);
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisable(GL_CULL_FACE);
    };
    if (!view.DrawFrame()) return 1;
    glFinish();
    return Report();
  }
  if (!LoadModel(file)) return 1;
  ModelLoaded = kTrue;
  if (!view.DrawFrame()) return 1;
  glFinish();
  return Report();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: %s make|load-ours|load-plain|frame-ours|frame-bare|first-ours|"
                 "first-bare FILE\n",
                 argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "make") return Make(argv[2]);
  if (mode == "load-ours") return LoadOurs(argv[2]);
  if (mode == "load-plain") return LoadPlain(argv[2]);
  if (mode == "frame-ours") return Frame(argv[2], false);
  if (mode == "frame-bare") return Frame(argv[2], true);
  if (mode == "first-ours") return FirstFrame(argv[2], false);
  if (mode == "first-bare") return FirstFrame(argv[2], true);
  return 2;
}
