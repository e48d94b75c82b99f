// Hostile model files, each made here: every one is refused with its message under the
// default reading budget, opens nothing outside the model's folder, and peaks well under
// the memory a few hundred MB allow. Side files are watched through the readers' one
// opening seam; allocations through operator new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/MeshWrite.h"
#include "exchange/ModelFolder.h"
#include "tests/exchange/MeshBytes.h"
#include "tests/exchange/ZipBytes.h"
#include "tests/fakes/TestFolder.h"

// --- Allocations: the bytes held now and the most held since the last reset -------------

namespace {
std::atomic<uint64_t> gHeld{0}, gPeak{0};
constexpr std::size_t kHeader = 16;  // the size, kept before each block

void* Take(std::size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const uint64_t now = gHeld += n;
  uint64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + kHeader;
}
void Give(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  gHeld -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}
}  // namespace

void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

namespace orvel::exchange {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// What a hostile file may make a load hold at most: "a few hundred MB".
constexpr uint64_t kPeakCeiling = uint64_t(768) << 20;

void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A glTF of the triangle whose buffer is the file `uri`.
std::string GltfWithBuffer(const std::string& uri) { return TriangleGltf("", 3, uri); }

std::string ObjWithLibrary(const std::string& name) {
  return "mtllib " + name + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n";
}

// JSON nested `depth` deep in a node's extras.
std::string DeepExtras(int depth) {
  std::string extras;
  for (int i = 0; i < depth; ++i) extras += "{\"a\":";
  extras += "0";
  for (int i = 0; i < depth; ++i) extras += "}";
  return TriangleGltf(",\"extras\":" + extras);
}

// The triangle's glTF with its node list and its scene's nodes replaced.
std::string WithNodes(const std::string& nodes, const std::string& sceneNodes = "0") {
  std::string json = TriangleGltf();
  const std::string oldNodes = R"("nodes":[{"name":"Tri","mesh":0}])";
  json.replace(json.find(oldNodes), oldNodes.size(), "\"nodes\":[" + nodes + "]");
  const std::string oldScene = R"("scenes":[{"nodes":[0]}])";
  json.replace(json.find(oldScene), oldScene.size(),
               "\"scenes\":[{\"nodes\":[" + sceneNodes + "]}]");
  return json;
}

// `count` nodes, each the only child of the one before, the last with the triangle.
std::string NodeChain(int count) {
  std::string nodes;
  for (int i = 0; i < count; ++i) {
    if (i) nodes += ",";
    nodes += i + 1 < count ? "{\"children\":[" + std::to_string(i + 1) + "]}" : "{\"mesh\":0}";
  }
  return WithNodes(nodes);
}

// An 8 KB glTF naming one buffer file `count` times.
std::string RepeatedBuffer(const std::string& uri, uint64_t length, int count) {
  std::string buffers = "\"buffers\":[";
  for (int i = 0; i < count; ++i)
    buffers += std::string(i ? "," : "") + "{\"byteLength\":" + std::to_string(length) +
               ",\"uri\":\"" + uri + "\"}";
  buffers += "]";
  std::string json = TriangleGltf("", 3, uri);
  const auto from = json.find("\"buffers\":[");
  return json.replace(from, json.find("]", from) + 1 - from, buffers);
}

struct Hostile {
  const char* what;
  // Writes the fixture into the model's folder (and, for names that lead out, beside it)
  // and returns the model file.
  std::function<fs::path(const fs::path& folder)> make;
  const char* message;  // a part of the expected message
};

std::vector<Hostile> HostileFiles() {
  std::vector<Hostile> v;
  auto file = [](const char* name, std::function<std::string()> bytes) {
    return [name, bytes](const fs::path& folder) {
      Put(folder / name, bytes());
      return folder / name;
    };
  };
  v.push_back({"glTF extras nested 20000 deep", file("deep.gltf", [] { return DeepExtras(20000); }),
               "JSON objects and arrays nest deeper than 64"});
  v.push_back({"GLB whose JSON nests 20000 deep",
               file("deep.glb",
                    [] {
                      std::string padded = DeepExtras(20000);
                      while (padded.size() % 4) padded += ' ';
                      std::string s = "glTF";
                      Put32(s, 2);
                      Put32(s, uint32_t(20 + padded.size()));
                      Put32(s, uint32_t(padded.size()));
                      s += "JSON" + padded;
                      return s;
                    }),
               "JSON objects and arrays nest deeper than 64"});
  v.push_back({"a chain of 10000 child nodes", file("chain.gltf", [] { return NodeChain(10000); }),
               "nodes nest deeper than 64"});
  v.push_back(
      {"3MF components doubling over 32 levels",
       file("dag.3mf", [] { return ThreeMf(DoublingComponents(32), "<item objectid=\"33\"/>"); }),
       "more than the 1000000 object instances"});
  v.push_back({"3MF components in a cycle",
               file("cycle.3mf",
                    [] {
                      return ThreeMf(
                          "<object id=\"1\"><components><component objectid=\"2\"/></components>"
                          "</object><object id=\"2\"><components><component objectid=\"1\"/>"
                          "</components></object>",
                          "<item objectid=\"1\"/>");
                    }),
               "cycle"});
  v.push_back({"3MF components nested 100 deep",
               file("nested.3mf",
                    [] {
                      std::string s = TriangleObject(1);
                      for (int i = 2; i <= 101; ++i)
                        s += "<object id=\"" + std::to_string(i) +
                             "\"><components><component objectid=\"" + std::to_string(i - 1) +
                             "\"/></components></object>";
                      return ThreeMf(s, "<item objectid=\"101\"/>");
                    }),
               "components nest deeper than 64"});
  v.push_back({"3MF whose model claims 1000 bytes and inflates to 200 MB",
               file("lying.3mf",
                    [] {
                      return ThreeMf(
                          TriangleObject(1) + "<!--" + std::string(200u << 20, ' ') + "-->",
                          "<item objectid=\"1\"/>", 1000);
                    }),
               "inflates to more than the 1000 bytes its ZIP entry declares"});
  v.push_back({"3MF that honestly inflates to 600 MB",
               file("bomb.3mf",
                    [] {
                      return ThreeMf(
                          TriangleObject(1) + "<!--" + std::string(600u << 20, ' ') + "-->",
                          "<item objectid=\"1\"/>");
                    }),
               "inflate to more than the 536870912 bytes"});
  v.push_back({"glTF naming one 20 MB buffer 300 times",
               [](const fs::path& folder) {
                 Put(folder / "big.bin", std::string(20u << 20, '\0'));
                 Put(folder / "many.gltf", RepeatedBuffer("big.bin", 20u << 20, 300));
                 return folder / "many.gltf";
               },
               "reading budget"});
  // Names that lead out of the folder, for a glTF buffer and an OBJ material library.
  struct Outside {
    const char* name;
    const char* shown;  // the name as the message gives it
  };
  static const Outside kOutside[] = {
      {"../private_key.txt", "../private_key.txt"},
      {"..%2Fprivate_key.txt", "../private_key.txt"},
      {"sub/../../private_key.txt", "sub/../../private_key.txt"},
      {"..\\\\private_key.txt", "..\\private_key.txt"},
      {"/etc/passwd", "/etc/passwd"},
      {"file:///etc/passwd", "file:///etc/passwd"},
      {"https://example.invalid/x.bin", "https://example.invalid/x.bin"},
  };
  for (const Outside& o : kOutside) {
    v.push_back({o.name, file("outside.gltf", [o] { return GltfWithBuffer(o.name); }), o.shown});
    // The OBJ's names are file names, not URIs: no percent decoding and no JSON escapes.
    if (std::string(o.name).find('%') == std::string::npos) {
      std::string plain = o.name;
      for (auto at = plain.find("\\\\"); at != std::string::npos; at = plain.find("\\\\"))
        plain.replace(at, 2, "\\");
      v.push_back(
          {o.name, file("outside.obj", [plain] { return ObjWithLibrary(plain); }), o.shown});
    }
  }
  auto linked = [](const char* model, std::function<std::string()> bytes) {
    return [model, bytes](const fs::path& folder) {
      fs::create_symlink("../private_key.txt", folder / "key.bin");
      fs::create_symlink("..", folder / "up");
      Put(folder / model, bytes());
      return folder / model;
    };
  };
  v.push_back({"a buffer that is a link out of the folder",
               linked("link.gltf", [] { return GltfWithBuffer("key.bin"); }),
               "side file is a symbolic link: key.bin"});
  v.push_back({"a buffer through a folder link out of the folder",
               linked("dirlink.gltf", [] { return GltfWithBuffer("up/private_key.txt"); }),
               "side file is a symbolic link: up/private_key.txt"});
  v.push_back({"a material library that is a link out of the folder",
               linked("link.obj", [] { return ObjWithLibrary("key.bin"); }),
               "side file is a symbolic link: key.bin"});
  return v;
}

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fakes::FreshTestFolder("orvel_hostile_");
    folder_ = root_ / "model";
    fs::create_directories(folder_);
    Put(root_ / "private_key.txt", "-----BEGIN PRIVATE KEY-----\n");
    detail::WatchOpens([this](const fs::path& p) {
      const std::lock_guard<std::mutex> lock(mutex_);
      opened_.push_back(p);
    });
  }
  void TearDown() override {
    detail::WatchOpens({});
    fs::remove_all(root_);
  }
  // Every file or folder opened lies in the model's folder.
  void ExpectNothingOutside() {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string inside = fs::canonical(folder_).string();
    for (const fs::path& p : opened_) {
      const std::string s = p.string();
      EXPECT_TRUE(s == inside || s.rfind(inside + "/", 0) == 0) << "opened " << s;
    }
    opened_.clear();
  }
  fs::path root_, folder_;
  std::mutex mutex_;
  std::vector<fs::path> opened_;
};

TEST_F(HostileFilesTest, EachIsRefusedWithItsMessageOpeningNothingOutsideWithinTheMemory) {
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.what);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
    const fs::path model = h.make(folder_);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      opened_.clear();
    }
    const uint64_t before = gHeld.load();
    gPeak = before;
    const auto start = std::chrono::steady_clock::now();
    const auto r = ReadMeshFile(model);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const uint64_t peak = gPeak.load() - before;
    std::printf("%-60s %8.1f ms %8.1f MB\n", h.what, ms, double(peak) / (1 << 20));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(h.message), std::string::npos) << r.error();
    EXPECT_LT(peak, kPeakCeiling);
    ExpectNothingOutside();
  }
}

TEST_F(HostileFilesTest, ImagesAreNeverReadWhereverTheyPoint) {
  Put(folder_ / "tri.bin", TriangleBuffer());
  Put(folder_ / "texture.png", "not read");
  std::string json = GltfWithBuffer("tri.bin");
  json.insert(
      json.rfind('}'),
      R"(,"images":[{"uri":"../private_key.txt"},{"uri":"texture.png"},{"uri":"/etc/passwd"}])");
  Put(folder_ / "textured.gltf", json);
  const auto r = ReadMeshFile(folder_ / "textured.gltf");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().objects.at(0).positions.size(), 3u);
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const fs::path& p : opened_) {
    EXPECT_NE(p.filename(), "texture.png");
    EXPECT_NE(p.filename(), "private_key.txt");
    EXPECT_NE(p, "/etc/passwd");
  }
}

TEST_F(HostileFilesTest, SideFilesInSubfoldersAndEscapedNamesStillLoad) {
  Put(folder_ / "parts" / "tri angle.bin", TriangleBuffer());
  Put(folder_ / "parts" / "colours.mtl", "newmtl red\nKd 1 0 0\n");
  Put(folder_ / "sub.gltf", GltfWithBuffer("./parts/tri%20angle.bin"));
  Put(folder_ / "sub.obj", ObjWithLibrary("parts/colours.mtl"));
  const auto g = ReadMeshFile(folder_ / "sub.gltf");
  ASSERT_TRUE(g) << g.error();
  const auto o = ReadMeshFile(folder_ / "sub.obj");
  ASSERT_TRUE(o) << o.error();
  EXPECT_EQ(o.value().objects.at(0).colour, (Rgb8{255, 0, 0}));
  ExpectNothingOutside();
}

TEST_F(HostileFilesTest, ComponentsBelowTheBudgetAreRead) {
  // 2^4 instances of the triangle, through four levels of two components each.
  Put(folder_ / "few.3mf", ThreeMf(DoublingComponents(4), "<item objectid=\"5\"/>"));
  const auto r = ReadMeshFile(folder_ / "few.3mf");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().objects.size(), 16u);
}

TEST_F(HostileFilesTest, TheBudgetsTrianglesCountEveryInstance) {
  // A 3MF: 2^12 instances of a triangle are fine alone, not under a budget of 4000.
  Put(folder_ / "many.3mf", ThreeMf(DoublingComponents(12), "<item objectid=\"13\"/>"));
  ReadLimits limits;
  limits.triangles = 4000;
  const auto r = ReadMeshFile(folder_ / "many.3mf", limits);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("more than the 4000 triangles"), std::string::npos) << r.error();
  // A glTF: one triangle placed by 5000 nodes.
  std::string nodes, roots;
  for (int i = 0; i < 5000; ++i) {
    nodes += std::string(i ? "," : "") + "{\"mesh\":0}";
    roots += (i ? "," : "") + std::to_string(i);
  }
  Put(folder_ / "many.gltf", WithNodes(nodes, roots));
  const auto g = ReadMeshFile(folder_ / "many.gltf", limits);
  ASSERT_FALSE(g);
  EXPECT_NE(g.error().find("more than the 4000 triangles"), std::string::npos) << g.error();
  ASSERT_TRUE(ReadMeshFile(folder_ / "many.gltf")) << "within the default budget";
}

}  // namespace
}  // namespace orvel::exchange
