// The mesh writers: formats by extension, axes and scale, and the bytes of each format,
// read back independently where a library can (3MF by lib3mf).
#include <Model/COM/NMR_DLLInterfaces.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exchange/MeshWrite.h"
#include "render/CXXX.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "tests/exchange/ExportScenes.h"

namespace orvel::exchange {
namespace {

MeshScene OneOfEach() {
  static int32_t font = font::CreateOutlineFont(kTextFace, kTextDepth);
  static int32_t slices = kStartSubdivisions, stacks = kStartSubdivisions;
  SceneRecord s;
  int n = 0;
  for (int32_t kind : testing::kAllKinds)
    testing::PutObject(s, kind, 0, {.x = float(n++) * 3 - 12});
  TableStyle style;
  style.font = font;
  style.slices = &slices;
  style.stacks = &stacks;
  return SceneMeshes(s, style);
}

size_t Triangles(const MeshScene& s) {
  size_t n = 0;
  for (const auto& o : s.objects) n += o.indices.size() / 3;
  return n;
}

TEST(ExportFormat, ComesFromTheExtensionWhateverItsCase) {
  const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
      {"a.glb", ExportFormat::Glb},   {"a.GLTF", ExportFormat::Gltf},
      {"b/c.Obj", ExportFormat::Obj}, {"x.stl", ExportFormat::Stl},
      {"x.PLY", ExportFormat::Ply},   {"x.3MF", ExportFormat::ThreeMf},
      {"x.off", std::nullopt},        {"x", std::nullopt},
      {"x.glb.txt", std::nullopt},    {".stl", std::nullopt}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(ExportFormatOf(name), expected) << name;
  EXPECT_EQ(DefaultUp(ExportFormat::Stl), UpAxis::Z);
  EXPECT_EQ(DefaultUp(ExportFormat::ThreeMf), UpAxis::Z);
  for (auto f : {ExportFormat::Glb, ExportFormat::Gltf, ExportFormat::Obj, ExportFormat::Ply})
    EXPECT_EQ(DefaultUp(f), UpAxis::Y);
}

TEST(ExportFormat, ZUpTurnsTheSceneAQuarterAboutXAndScaleMultiplies) {
  MeshScene s;
  s.objects.push_back({});
  s.objects[0].positions = {{1, 2, 3}};
  s.objects[0].normals = {{0, 1, 0}};
  const MeshScene z = Oriented(s, UpAxis::Z, 2);
  EXPECT_EQ(z.objects[0].positions[0], (Vec3{2, -6, 4}));
  EXPECT_EQ(z.objects[0].normals[0], (Vec3{0, 0, 1}));  // scene up is file up
  const MeshScene y = Oriented(s, UpAxis::Y, 0.5);
  EXPECT_EQ(y.objects[0].positions[0], (Vec3{0.5f, 1, 1.5f}));
}

TEST(ExportFiles, RefusesAScaleThatIsNotAboveZero) {
  const MeshScene s = OneOfEach();
  for (double scale : {0.0, -1.0, std::nan("")}) {
    auto r = ExportFiles(s, "a.stl", ExportFormat::Stl, {.scale = scale});
    EXPECT_FALSE(r) << scale;
  }
}

TEST(StlWriter, BinaryIs84Plus50BytesATriangleAndNeverStartsWithSolid) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.stl", ExportFormat::Stl, {});
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files.value().size(), 1u);
  const auto& b = files.value()[0].bytes;
  const size_t n = Triangles(s);
  ASSERT_GT(n, 1000u);
  EXPECT_EQ(b.size(), 84 + 50 * n);
  uint32_t count;
  std::memcpy(&count, b.data() + 80, 4);
  EXPECT_EQ(count, n);
  EXPECT_NE(std::string(b.begin(), b.begin() + 5), "solid");
  // Each facet's normal agrees with its winding.
  for (size_t t = 0; t < n; ++t) {
    float f[12];
    std::memcpy(f, b.data() + 84 + 50 * t, sizeof f);
    const double ux = f[6] - f[3], uy = f[7] - f[4], uz = f[8] - f[5];
    const double vx = f[9] - f[3], vy = f[10] - f[4], vz = f[11] - f[5];
    const double dot =
        f[0] * (uy * vz - uz * vy) + f[1] * (uz * vx - ux * vz) + f[2] * (ux * vy - uy * vx);
    ASSERT_GT(dot, 0) << "facet " << t;
  }
}

TEST(StlWriter, TextHasASolidPerObjectAndAFacetPerTriangle) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.STL", ExportFormat::Stl, {.ascii = true});
  ASSERT_TRUE(files);
  const std::string t(files.value()[0].bytes.begin(), files.value()[0].bytes.end());
  EXPECT_EQ(t.rfind("solid Текст 0\n", 0), 0u);
  size_t facets = 0, solids = 0;
  for (size_t p = t.find("facet normal"); p != std::string::npos; p = t.find("facet normal", p + 1))
    ++facets;
  for (size_t p = t.find("endsolid "); p != std::string::npos; p = t.find("endsolid ", p + 1))
    ++solids;
  EXPECT_EQ(facets, Triangles(s));
  EXPECT_EQ(solids, s.objects.size());
  EXPECT_EQ(t.find(','), std::string::npos);  // "." whatever the locale
}

TEST(ObjWriter, NamesItsLibraryAndGivesEachObjectItsColour) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "dir/scene.obj", ExportFormat::Obj, {});
  ASSERT_TRUE(files);
  ASSERT_EQ(files.value().size(), 2u);
  EXPECT_EQ(files.value()[0].path, "dir/scene.mtl");
  EXPECT_EQ(files.value()[1].path, "dir/scene.obj");
  const std::string mtl(files.value()[0].bytes.begin(), files.value()[0].bytes.end());
  const std::string obj(files.value()[1].bytes.begin(), files.value()[1].bytes.end());
  EXPECT_NE(obj.find("mtllib scene.mtl\n"), std::string::npos);
  EXPECT_NE(obj.find("o Сфера 0\n"), std::string::npos);
  EXPECT_NE(obj.find("usemtl Сфера_0_1\n"), std::string::npos);
  EXPECT_NE(mtl.find("newmtl Сфера_0_1\nKd 0.8980392 0.5019608 0.2\n"), std::string::npos);
  EXPECT_NE(mtl.find("newmtl Текст_0_0\nKd 0.9411765 0.5019608 0.1882353\n"), std::string::npos);
  size_t faces = 0;
  for (size_t p = obj.find("\nf "); p != std::string::npos; p = obj.find("\nf ", p + 1)) ++faces;
  EXPECT_EQ(faces, Triangles(s));
}

TEST(PlyWriter, BinaryHoldsEveryVertexWithNormalAndColour) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.ply", ExportFormat::Ply, {});
  ASSERT_TRUE(files);
  const auto& b = files.value()[0].bytes;
  const std::string text(b.begin(), b.end());
  const size_t end = text.find("end_header\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(text.rfind("ply\nformat binary_little_endian 1.0\n", 0), 0u);
  size_t vertices = 0;
  for (const auto& o : s.objects) vertices += o.positions.size();
  EXPECT_NE(text.find("element vertex " + std::to_string(vertices) + "\n"), std::string::npos);
  EXPECT_EQ(b.size(), end + 11 + vertices * 27 + Triangles(s) * 13);
  // The first vertex is the text's, in its colour.
  const uint8_t* first = b.data() + end + 11;
  EXPECT_EQ(first[24], 0xF0);
  EXPECT_EQ(first[25], 0x80);
  EXPECT_EQ(first[26], 0x30);
  auto ascii = ExportFiles(s, "out.ply", ExportFormat::Ply, {.ascii = true});
  ASSERT_TRUE(ascii);
  const std::string a(ascii.value()[0].bytes.begin(), ascii.value()[0].bytes.end());
  EXPECT_EQ(a.rfind("ply\nformat ascii 1.0\n", 0), 0u);
  EXPECT_NE(a.find(" 240 128 48\n"), std::string::npos);
}

// lib3mf's own reading of what we wrote: names, places and colours of the objects.
TEST(ThreeMfWriter, ReadsBackInLib3mfWithNamesPlacesAndColours) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.3mf", ExportFormat::ThreeMf, {.up = UpAxis::Y});
  ASSERT_TRUE(files) << files.error();
  std::vector<uint8_t> bytes = files.value()[0].bytes;
  NMR::PLib3MFModel* model = nullptr;
  ASSERT_EQ(NMR::lib3mf_createmodel(&model), LIB3MF_OK);
  NMR::PLib3MFModelReader* reader = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_queryreader(model, "3mf", &reader), LIB3MF_OK);
  ASSERT_EQ(NMR::lib3mf_reader_readfrombuffer(reader, bytes.data(), bytes.size()), LIB3MF_OK);
  DWORD unit = 99;
  NMR::lib3mf_model_getunit(model, &unit);
  EXPECT_EQ(unit, DWORD(NMR::MODELUNIT_MILLIMETER));
  NMR::PLib3MFModelBuildItemIterator* items = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_getbuilditems(model, &items), LIB3MF_OK);
  size_t k = 0;
  BOOL more = false;
  while (NMR::lib3mf_builditemiterator_movenext(items, &more) == LIB3MF_OK && more) {
    ASSERT_LT(k, s.objects.size());
    const MeshObject& expected = s.objects[k++];
    NMR::PLib3MFModelBuildItem* item = nullptr;
    ASSERT_EQ(NMR::lib3mf_builditemiterator_getcurrent(items, &item), LIB3MF_OK);
    NMR::PLib3MFModelObjectResource* object = nullptr;
    ASSERT_EQ(NMR::lib3mf_builditem_getobjectresource(item, &object), LIB3MF_OK);
    char name[256] = {};
    ULONG needed = 0;
    NMR::lib3mf_object_getnameutf8(object, name, sizeof name, &needed);
    EXPECT_EQ(std::string(name), expected.name);
    // Vertices at the places of the scene's own (the transforms are in them), shared.
    const MeshObject welded = WeldPositions(expected);
    DWORD count = 0;
    NMR::lib3mf_meshobject_getvertexcount(object, &count);
    EXPECT_EQ(count, welded.positions.size()) << name;
    NMR::MODELMESHVERTEX v;
    NMR::lib3mf_meshobject_getvertex(object, 0, &v);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v.m_fPosition[c], welded.positions[0][c], 1e-5);
    NMR::PLib3MFDefaultPropertyHandler* props = nullptr;
    ASSERT_EQ(NMR::lib3mf_object_createdefaultpropertyhandler(object, &props), LIB3MF_OK);
    NMR::MODELMESHCOLOR_SRGB colour{};
    EXPECT_EQ(NMR::lib3mf_defaultpropertyhandler_getcolor(props, 0, &colour), LIB3MF_OK);
    EXPECT_EQ(colour.m_Red, expected.colour.r) << name;
    EXPECT_EQ(colour.m_Green, expected.colour.g) << name;
    EXPECT_EQ(colour.m_Blue, expected.colour.b) << name;
    EXPECT_EQ(colour.m_Alpha, 0xFF);
    NMR::lib3mf_release(props);
    NMR::lib3mf_release(object);
    NMR::lib3mf_release(item);
  }
  EXPECT_EQ(k, s.objects.size());
  NMR::lib3mf_release(items);
  NMR::lib3mf_release(reader);
  NMR::lib3mf_release(model);
}

}  // namespace
}  // namespace orvel::exchange
