// The export of a full scene: 11 objects of every kind (texts included) built into meshes
// and written in one format. One run a process; export_bench.sh interleaves the formats.
// With --plain-obj the same meshes go to OBJ and MTL the plain way, the reference of the
// OBJ export: every vertex as the mesh holds it ("v" and "vn" for each, no place or normal
// shared), faces by the mesh's own indices, numbers by std::to_chars, the same safe write
// (temporary files, fsync, rename, the folder synced).
// Usage: exchange_export_bench FORMAT_EXTENSION OUT_FOLDER   (e.g. .glb /tmp)
//        exchange_export_bench --plain-obj OUT_FOLDER
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "exchange/MeshWrite.h"
#include "render/CXXX.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "scene/AtomicWrite.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every kind in slots 0 to 10, spread over a grid, each turned and scaled a little.
SceneRecord FullScene() {
  SceneRecord s;
  const int32_t kinds[9] = {kSphere,      kCone,        kCube, kBox,  kCylinder,
                            kIcosahedron, kTetrahedron, kText, kTorus};
  for (int k = 0; k < 9; ++k) {
    for (int i = 0; i < kDrawnSlots; ++i) {
      WithTable(s, kinds[k], [&](auto& t) {
        t.X[i] = float(i) * 3 - 15, t.Y[i] = float(k) * 3 - 12, t.Z[i] = 0;
        t.ScaleX[i] = 1, t.ScaleY[i] = 1.2f, t.ScaleZ[i] = 0.9f;
        t.Angle[i] = float(10 * i), t.AxisX[i] = 1, t.AxisY[i] = 1, t.AxisZ[i] = 0;
        if constexpr (requires { t.Red; }) t.Red[i] = 0.8f, t.Green[i] = 0.4f, t.Blue[i] = 0.2f;
      });
    }
  }
  for (int i = 0; i < kDrawnSlots; ++i) {
    s.SphereTable.Radius[i] = 1;
    s.ConeTable.BaseRadius[i] = 1, s.ConeTable.Height[i] = 2;
    s.CubeTable.Size[i] = 1.5f;
    s.BoxTable.Width[i] = 2, s.BoxTable.Height[i] = 1, s.BoxTable.Depth[i] = 0.5f;
    s.CylinderTable.BaseRadius[i] = 1, s.CylinderTable.TopRadius[i] = 0.5f;
    s.CylinderTable.Height[i] = 2;
    s.IcosahedronTable.Size[i] = 1;
    s.TetrahedronTable.Size[i] = 1;
    s.TextTable.Text[i] = "Текст " + std::to_string(i);  // 83 bytes in all: within the record
    s.TextTable.Height[i] = 1;
    s.TextTable.TextColor[i] = 0x3080F0;
    s.TorusTable.InnerRadius[i] = 0.4f, s.TorusTable.OuterRadius[i] = 1.2f;
    s.TorusTable.Sides[i] = 16, s.TorusTable.Rings[i] = 16;
  }
  return s;
}

void Number(std::string& t, float v) {
  char buf[32];
  t.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Whole(std::string& t, uint64_t v) {
  char buf[24];
  t.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::vector<uint8_t> Bytes(const std::string& t) { return {t.begin(), t.end()}; }

// The plain writer: OBJ and MTL of the meshes as they are.
Status WritePlainObj(const exchange::MeshScene& meshes, const std::filesystem::path& out) {
  std::filesystem::path mtl = out;
  mtl.replace_extension(".mtl");
  std::string obj = "mtllib " + mtl.filename().string() + "\n", lib;
  uint64_t base = 1;
  for (size_t k = 0; k < meshes.objects.size(); ++k) {
    const exchange::MeshObject& o = meshes.objects[k];
    const std::string material = "m" + std::to_string(k);
    obj += "o " + std::to_string(k) + "\n";
    for (const exchange::Vec3& p : o.positions) {
      obj += "v ";
      Number(obj, p[0]), obj += ' ', Number(obj, p[1]), obj += ' ', Number(obj, p[2]);
      obj += '\n';
    }
    for (const exchange::Vec3& n : o.normals) {
      obj += "vn ";
      Number(obj, n[0]), obj += ' ', Number(obj, n[1]), obj += ' ', Number(obj, n[2]);
      obj += '\n';
    }
    obj += "usemtl " + material + "\n";
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      obj += 'f';
      for (int c = 0; c < 3; ++c) {
        obj += ' ';
        Whole(obj, base + o.indices[i + size_t(c)]);
        obj += "//";
        Whole(obj, base + o.indices[i + size_t(c)]);
      }
      obj += '\n';
    }
    base += o.positions.size();
    lib += "newmtl " + material + "\nKd ";
    Number(lib, o.colour.r / 255.0f), lib += ' ', Number(lib, o.colour.g / 255.0f), lib += ' ';
    Number(lib, o.colour.b / 255.0f);
    lib += "\n";
  }
  const std::vector<uint8_t> libBytes = Bytes(lib), objBytes = Bytes(obj);
  const std::vector<FileBytes> files = {{mtl, libBytes}, {out, objBytes}};
  return WriteFilesAtomically(files);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: exchange_export_bench EXTENSION|--plain-obj OUT_FOLDER\n");
    return 2;
  }
  const bool plain = std::string(argv[1]) == "--plain-obj";
  const std::filesystem::path out =
      std::filesystem::path(argv[2]) / (std::string("full") + (plain ? ".obj" : argv[1]));
  Scene = FullScene();
  Slices = Stacks = kStartSubdivisions;
  const int32_t font = font::CreateOutlineFont(kTextFace, kTextDepth);
  const auto t0 = Clock::now();
  const exchange::MeshScene meshes = SharedSceneMeshes(font);
  const auto t1 = Clock::now();
  const Status st = plain ? WritePlainObj(meshes, out) : exchange::WriteMeshFiles(meshes, out);
  const auto t2 = Clock::now();
  if (!st) {
    std::fprintf(stderr, "%s: %s\n", out.c_str(), st.error().c_str());
    return 1;
  }
  size_t triangles = 0;
  for (const auto& o : meshes.objects) triangles += o.indices.size() / 3;
  std::printf("objects=%zu triangles=%zu build_ms=%.2f write_ms=%.2f total_ms=%.2f bytes=%ju\n",
              meshes.objects.size(), triangles, Ms(t1 - t0), Ms(t2 - t1), Ms(t2 - t0),
              std::uintmax_t(std::filesystem::file_size(out)));
  return 0;
}
