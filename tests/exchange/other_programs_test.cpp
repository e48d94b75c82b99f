// Files as other programs write them, made here byte by byte or by their libraries, loaded
// as the editor loads a model: each stands and measures as its writer meant, or is
// refused with a message that names the file and the fault.
#include <Model/COM/NMR_DLLInterfaces.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SharedState.h"
#include "tests/exchange/ExportScenes.h"
#include "tests/exchange/MeshBytes.h"
#include "tests/fakes/Harness.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using exchange::Vec3;
using namespace exchange::testing;

using Extent = testing::Bounds;

Extent ModelExtent() { return testing::BoundsOf(ModelMesh); }

// A closed box from `low` to `high`, counter-clockwise from outside, as STL triangles.
std::vector<Tri> BoxTriangles(Vec3 low, Vec3 high) {
  std::vector<Tri> t;
  auto corner = [&](int i) {
    return Vec3{(i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1], (i & 4) ? high[2] : low[2]};
  };
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads)
    for (const auto& tri :
         {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
      Tri x{{0, 0, 0}, {}};
      for (int v = 0; v < 3; ++v) {
        const Vec3 c = corner(tri[size_t(v)]);
        for (int k = 0; k < 3; ++k) x.v[v][k] = c[size_t(k)];
      }
      t.push_back(x);
    }
  return t;
}

exchange::FileFrame Frame(exchange::LengthUnit unit, std::optional<exchange::UpAxis> up = {}) {
  exchange::FileFrame f;
  f.sceneUnit = unit;
  f.up = up;
  return f;
}

class OtherPrograms : public ::testing::Test {
 protected:
  void TearDown() override { ResetSharedState(); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  testing::ScratchFolder dir_{"orvel_other_programs_"};
};

// A printing site's STL: millimetres, Z-up. A column 10 x 10 x 40 mm stands 4 cm tall.
TEST_F(OtherPrograms, AZUpStlInMillimetresStandsAtItsSize) {
  const fs::path f = Write("column.stl", BinaryStl(BoxTriangles({0, 0, 0}, {10, 10, 40})));
  ASSERT_TRUE(LoadModel(f));
  const Extent e = ModelExtent();
  EXPECT_NEAR(e.Size(0), 1, 1e-6);
  EXPECT_NEAR(e.Size(1), 4, 1e-6);  // up
  EXPECT_NEAR(e.Size(2), 1, 1e-6);
  EXPECT_NEAR(e.high[1], 4, 1e-6);
  // Told that one scene unit is an inch, the same file is 40 / 25.4 units tall.
  ASSERT_TRUE(LoadModel(f, Frame(exchange::LengthUnit::Inch)));
  EXPECT_NEAR(ModelExtent().Size(1), 40 / 25.4, 1e-5);
  // And Y-up when asked.
  ASSERT_TRUE(LoadModel(f, Frame(exchange::kDefaultSceneUnit, exchange::UpAxis::Y)));
  EXPECT_NEAR(ModelExtent().Size(2), 4, 1e-6);
}

// A 3MF in inches, written by lib3mf: a 1-inch cube is 2.54 cm, Z-up.
TEST_F(OtherPrograms, AThreeMfInInchesIsItsTrueSize) {
  NMR::PLib3MFModel* model = nullptr;
  ASSERT_EQ(NMR::lib3mf_createmodel(&model), LIB3MF_OK);
  NMR::lib3mf_model_setunit(model, NMR::MODELUNIT_INCH);
  NMR::PLib3MFModelMeshObject* mesh = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_addmeshobject(model, &mesh), LIB3MF_OK);
  std::vector<NMR::MODELMESHVERTEX> vertices(8);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) vertices[size_t(i)].m_fPosition[k] = (i >> k) & 1 ? 1.0f : 0.0f;
  // The column's height along z: 2 inches.
  for (auto& v : vertices) v.m_fPosition[2] *= 2;
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<NMR::MODELMESHTRIANGLE> triangles;
  for (const auto& q : quads) {
    triangles.push_back({{DWORD(q[0]), DWORD(q[1]), DWORD(q[2])}});
    triangles.push_back({{DWORD(q[0]), DWORD(q[2]), DWORD(q[3])}});
  }
  ASSERT_EQ(NMR::lib3mf_meshobject_setgeometry(mesh, vertices.data(), 8, triangles.data(),
                                               DWORD(triangles.size())),
            LIB3MF_OK);
  NMR::PLib3MFModelBuildItem* item = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_addbuilditem(model, mesh, nullptr, &item), LIB3MF_OK);
  NMR::PLib3MFModelWriter* writer = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_querywriter(model, "3mf", &writer), LIB3MF_OK);
  ULONG64 size = 0;
  ASSERT_EQ(NMR::lib3mf_writer_getstreamsize(writer, &size), LIB3MF_OK);
  std::string bytes(size, '\0');
  ASSERT_EQ(NMR::lib3mf_writer_writetobuffer(writer, reinterpret_cast<BYTE*>(bytes.data()), size),
            LIB3MF_OK);
  for (NMR::PLib3MFBase* p :
       {static_cast<NMR::PLib3MFBase*>(writer), static_cast<NMR::PLib3MFBase*>(item),
        static_cast<NMR::PLib3MFBase*>(mesh), static_cast<NMR::PLib3MFBase*>(model)})
    NMR::lib3mf_release(p);
  ASSERT_TRUE(LoadModel(Write("inches.3mf", bytes)));
  const Extent e = ModelExtent();
  EXPECT_NEAR(e.Size(0), 2.54, 1e-5);
  EXPECT_NEAR(e.Size(1), 5.08, 1e-5);
  EXPECT_NEAR(e.Size(2), 2.54, 1e-5);
}

// A coloured PLY of older writers: a header line without "comment", colours per vertex;
// and one with a colour per face.
TEST_F(OtherPrograms, AColouredPlyKeepsItsColoursAndTakesAnOddHeaderLineAsAComment) {
  const std::string vertexColours =
      "ply\nformat ascii 1.0\nmade by a modeller long ago\nelement vertex 3\n"
      "property float x\nproperty float y\nproperty float z\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
      "0 0 0 255 0 0\n1 0 0 0 255 0\n0 1 0 0 0 255\n3 0 1 2\n";
  ASSERT_TRUE(LoadModel(Write("v.ply", vertexColours)));
  ASSERT_EQ(ModelMesh.objects.size(), 1u);
  const auto& o = ModelMesh.objects[0];
  ASSERT_EQ(o.colours.size(), 3u);
  EXPECT_EQ(o.colours[0], (exchange::Rgb8{255, 0, 0}));
  EXPECT_EQ(o.colours[2], (exchange::Rgb8{0, 0, 255}));
  ASSERT_EQ(ModelMesh.warnings.size(), 1u);
  EXPECT_NE(ModelMesh.warnings[0].find("line 3"), std::string::npos) << ModelMesh.warnings[0];
  EXPECT_NE(ModelMesh.warnings[0].find("skipped \"made ...\""), std::string::npos)
      << ModelMesh.warnings[0];

  const std::string faceColours =
      "ply\nformat ascii 1.0\nelement vertex 4\n"
      "property float x\nproperty float y\nproperty float z\n"
      "element face 2\nproperty list uchar int vertex_indices\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n"
      "0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2 10 20 30\n3 1 3 2 200 100 50\n";
  ASSERT_TRUE(LoadModel(Write("f.ply", faceColours)));
  const auto& f = ModelMesh.objects[0];
  ASSERT_EQ(f.colours.size(), 6u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.colours[i], (exchange::Rgb8{10, 20, 30})) << i;
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(f.colours[i], (exchange::Rgb8{200, 100, 50})) << i;
  EXPECT_TRUE(ModelMesh.warnings.empty());
}

// The glTF of one triangle with `accessors`, `views` and `buffer` given, under a node of
// scale 2, requiring `required`.
std::string Gltf(const std::string& accessors, const std::string& views, const std::string& buffer,
                 const std::string& required = "", const std::string& primitiveExtra = "") {
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)" + required +
         R"("nodes":[{"mesh":0,"scale":[2,2,2]}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0})" +
         primitiveExtra + R"(}]}],"accessors":[)" + accessors + R"(],"bufferViews":[)" + views +
         R"(],"buffers":[{"byteLength":)" + std::to_string(buffer.size()) +
         R"(,"uri":"data:application/octet-stream;base64,)" + Base64(buffer) + R"("}]})";
}

// The triangle (0,0,0) (2,0,0) (0,2,0) in metres is 200 cm wide and high.
void ExpectTheTriangle() {
  ASSERT_EQ(ModelMesh.objects.size(), 1u);
  const Extent e = ModelExtent();
  EXPECT_NEAR(e.Size(0), 200, 1e-3);
  EXPECT_NEAR(e.Size(1), 200, 1e-3);
  EXPECT_NEAR(e.Size(2), 0, 1e-6);
}

// What a mesh optimiser writes: positions as normalised shorts, the scale in the node.
TEST_F(OtherPrograms, AQuantizedGltfIsReadAtItsSize) {
  std::string b;
  for (int16_t v : {0, 0, 0, 0, 32767, 0, 0, 0, 0, 32767, 0, 0}) Put16(b, uint16_t(v));
  const std::string accessors =
      R"({"bufferView":0,"componentType":5122,"normalized":true,"count":3,"type":"VEC3"})";
  const std::string views = R"({"buffer":0,"byteOffset":0,"byteLength":24,"byteStride":8})";
  ASSERT_TRUE(
      LoadModel(Write("q.gltf", Gltf(accessors, views, b,
                                     R"("extensionsUsed":["KHR_mesh_quantization"],)"
                                     R"("extensionsRequired":["KHR_mesh_quantization"],)"))));
  ExpectTheTriangle();
  // Unsigned bytes, not normalised: the numbers as they are.
  std::string u = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
  ASSERT_TRUE(LoadModel(
      Write("u.gltf", Gltf(R"({"bufferView":0,"componentType":5121,"count":3,"type":"VEC3"})",
                           R"({"buffer":0,"byteOffset":0,"byteLength":12,"byteStride":4})", u))));
  ExpectTheTriangle();
}

// Positions of zeros with two of them replaced by a sparse accessor.
TEST_F(OtherPrograms, ASparseAccessorIsRead) {
  std::string b = {1, 2, 0, 0};  // the indices, padded
  for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) PutFloat(b, f);
  const std::string accessors =
      R"({"componentType":5126,"count":3,"type":"VEC3","sparse":{"count":2,)"
      R"("indices":{"bufferView":0,"componentType":5121},"values":{"bufferView":1}}})";
  const std::string views =
      R"({"buffer":0,"byteOffset":0,"byteLength":2},{"buffer":0,"byteOffset":4,"byteLength":24})";
  ASSERT_TRUE(LoadModel(Write("s.gltf", Gltf(accessors, views, b))));
  ExpectTheTriangle();
  // An index past the elements is refused.
  b[1] = 7;
  const Status st = LoadModel(Write("bad.gltf", Gltf(accessors, views, b)));
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("a sparse index names element 7 of 3"), std::string::npos)
      << st.error();
}

// Files that are refused, each naming the file and the fault.
TEST_F(OtherPrograms, WhatCannotBeDrawnIsRefusedByName) {
  std::string b;
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) PutFloat(b, f);
  const std::string accessors = R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"})";
  const std::string views = R"({"buffer":0,"byteOffset":0,"byteLength":36})";
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"draco.gltf",
       Gltf(accessors, views, b, R"("extensionsRequired":["KHR_draco_mesh_compression"],)"),
       "compressed with Draco (KHR_draco_mesh_compression)"},
      {"meshopt.gltf",
       Gltf(accessors, views, b, R"("extensionsRequired":["EXT_meshopt_compression"],)"),
       "compressed with meshopt (EXT_meshopt_compression)"},
      {"other.gltf", Gltf(accessors, views, b, R"("extensionsRequired":["EXT_future_thing"],)"),
       "requires the glTF extension EXT_future_thing"},
      // Draco used without its extension required, and nothing uncompressed beside it.
      {"draco-only.gltf",
       Gltf(
           R"({"componentType":5126,"count":3,"type":"VEC3"})", views, b, "",
           R"(,"extensions":{"KHR_draco_mesh_compression":{"bufferView":0,"attributes":{"POSITION":0}}})"),
       "compressed with Draco"},
      {"points.gltf", Gltf(accessors, views, b, "", R"(,"mode":0)"),
       FaultEnglishWording(FaultKind::kNoTriangles)},
      {"empty.stl", "", FaultEnglishWording(FaultKind::kEmptyModelFile)},
      {"empty.off", "", FaultEnglishWording(FaultKind::kEmptyModelFile)},
      {"no-faces.ply",
       "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
       "property float z\nend_header\n0 0 0\n",
       FaultEnglishWording(FaultKind::kNoTriangles)},
      {"broken.gltf", "{\"asset\": ", "not a glTF file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path f = Write(c.name, c.bytes);
    const Status st = LoadModel(f);
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().find(c.message), std::string::npos) << st.error();
    EXPECT_NE(st.error().find(f.string()), std::string::npos) << st.error();
    EXPECT_EQ(st.error().find("json.exception"), std::string::npos) << st.error();
  }
}

}  // namespace
}  // namespace orvel
