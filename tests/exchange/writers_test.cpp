// The mesh writers: formats by extension, axes and scale, and the bytes of each format,
// read back independently where a library can (3MF by lib3mf).
#include <Model/COM/NMR_DLLInterfaces.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "exchange/MeshRead.h"
#include "exchange/MeshWrite.h"
#include "render/CXXX.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "tests/exchange/ExportScenes.h"

namespace orvel::exchange {
namespace {

// Tests below rely on the order of this scene's objects: the text is at index 0 and the sphere at
// index 1.
MeshScene OneOfEach() {
  // Static, so the font is built on the first call and shared by the later ones.
  static int32_t font = font::CreateOutlineFont(kTextFace, kTextDepth);
  // The style keeps pointers to these two, so they have to stay alive while SceneMeshes runs.
  static int32_t slices = kStartSubdivisions, stacks = kStartSubdivisions;
  SceneRecord s;
  int n = 0;
  // Slot 0 of each kind is filled, and the objects stand 3 apart along x: the first at -12, the
  // next at -9, and so on.
  for (int32_t kind : testing::kAllKinds)
    testing::PutObject(s, kind, 0, {.x = float(n++) * 3 - 12});
  TableStyle style;
  style.font = font;
  style.slices = &slices;
  style.stacks = &stacks;
  return SceneMeshes(s, style);
}

// Three indices make a triangle. The tests hold this sum against the facet and face counts found
// in the written files.
size_t Triangles(const MeshScene& s) {
  size_t n = 0;
  for (const auto& o : s.objects) n += o.indices.size() / 3;
  return n;
}

// Only the last extension counts, so "x.glb.txt" has no format, and a bare ".stl" is a name
// without an extension.
TEST(ExportFormat, ComesFromTheExtensionWhateverItsCase) {
  const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
      {"a.glb", ExportFormat::Glb},   {"a.GLTF", ExportFormat::Gltf},
      {"b/c.Obj", ExportFormat::Obj}, {"x.stl", ExportFormat::Stl},
      {"x.PLY", ExportFormat::Ply},   {"x.3MF", ExportFormat::ThreeMf},
      {"x.off", std::nullopt},        {"x", std::nullopt},
      {"x.glb.txt", std::nullopt},    {".stl", std::nullopt}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(ExportFormatOf(name), expected) << name;
  // STL and 3MF turn the scene to Z-up unless told otherwise. Tests that compare their coordinates
  // directly with the scene's therefore pass UpAxis::Y.
  EXPECT_EQ(DefaultUp(ExportFormat::Stl), UpAxis::Z);
  EXPECT_EQ(DefaultUp(ExportFormat::ThreeMf), UpAxis::Z);
  for (auto f : {ExportFormat::Glb, ExportFormat::Gltf, ExportFormat::Obj, ExportFormat::Ply})
    EXPECT_EQ(DefaultUp(f), UpAxis::Y);
}

// The normal defaults to the scene's up, +Y, so a change of axes shows in it. There are no
// indices: the result suits the frame conversions, not the writers.
MeshScene OnePoint(Vec3 p, Vec3 n = {0, 1, 0}) {
  MeshScene s;
  s.objects.push_back({});
  s.objects[0].positions = {p};
  s.objects[0].normals = {n};
  return s;
}

// The format table: each format's numbers and up axis for a scene point, both ways.
TEST(FileFrame, EachFormatHasItsUnitAndUpAxis) {
  // With no unit given the scene is in centimetres. For STL the point (1, 2, 3) is multiplied by
  // 10 into millimetres and turned to Z-up by (x, y, z) -> (x, -z, y), which gives (10, -30, 20).
  // In inches the factor is 25.4 instead. PLY with Z-up turns the point but leaves its size alone.
  const struct {
    ExportFormat format;
    FileFrame frame;
    Vec3 file;
  } cases[] = {
      {ExportFormat::Glb, {}, {0.01f, 0.02f, 0.03f}},
      {ExportFormat::Gltf, {.sceneUnit = LengthUnit::Metre}, {1, 2, 3}},
      {ExportFormat::Stl, {}, {10, -30, 20}},
      {ExportFormat::Stl, {.sceneUnit = LengthUnit::Inch}, {25.4f, -76.2f, 50.8f}},
      {ExportFormat::Stl, {.up = UpAxis::Y}, {10, 20, 30}},
      {ExportFormat::ThreeMf, {}, {10, -30, 20}},
      {ExportFormat::Obj, {.sceneUnit = LengthUnit::Metre}, {1, 2, 3}},
      {ExportFormat::Ply, {.up = UpAxis::Z}, {1, -3, 2}},
      {ExportFormat::Glb, {.scale = 2}, {0.02f, 0.04f, 0.06f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(RuleOf(c.format).extension);
    auto file = ToFileFrame(OnePoint({1, 2, 3}), c.format, c.frame);
    ASSERT_TRUE(file) << file.error();
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(file.value().objects[0].positions[0][k], c.file[k]) << k;
    // Read back in the same frame (the scale is the writer's alone).
    FileFrame reading = c.frame;
    // With the scale left at 2, the reader would be given a frame the file does not describe; only
    // the unit and the axis are to be undone.
    reading.scale = 1;
    auto back = ToSceneFrame(file.value(), c.format, reading);
    ASSERT_TRUE(back) << back.error();
    const Vec3 p = back.value().objects[0].positions[0];
    const float scale = float(c.frame.scale);
    // Coordinate k started as k + 1, and the writer's scale stays in the result: the GLB case with
    // scale 2 comes back as (2, 4, 6).
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], (k + 1) * scale, 1e-5) << k;
    // The scene's up stays the file's up: the normal turns with the points.
    const Vec3 n = file.value().objects[0].normals[0];
    // The turn takes (0, 1, 0) to (0, 0, 1). The exact comparison also shows that the unit and the
    // scale, which change the positions, leave the normal's length at 1.
    EXPECT_EQ(n, UpOf(c.format, c.frame) == UpAxis::Z ? (Vec3{0, 0, 1}) : (Vec3{0, 1, 0}));
  }
}

TEST(FileFrame, AThreeMfIsReadInTheUnitItStates) {
  // Each number is the length of one file unit in centimetres, the scene's default unit.
  const std::pair<LengthUnit, float> cases[] = {
      {LengthUnit::Millimetre, 0.1f}, {LengthUnit::Centimetre, 1}, {LengthUnit::Inch, 2.54f},
      {LengthUnit::Metre, 100},       {LengthUnit::Micron, 1e-4f}, {LengthUnit::Foot, 30.48f}};
  for (const auto& [unit, cm] : cases) {
    MeshScene s = OnePoint({1, 0, 0});
    s.unit = unit;
    // The frame is empty, so the factor can come only from the unit stated in the mesh.
    auto back = ToSceneFrame(s, ExportFormat::ThreeMf, {});
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back.value().objects[0].positions[0][0], cm) << int(unit);
    // The numbers are in the scene's unit from here on, so the file's unit must no longer stand
    // beside them.
    EXPECT_FALSE(back.value().unit);
  }
  // A unit other than the default on the other side.
  MeshScene s = OnePoint({1, 0, 0});
  s.unit = LengthUnit::Inch;
  auto back = ToSceneFrame(s, ExportFormat::ThreeMf, {.sceneUnit = LengthUnit::Inch});
  ASSERT_TRUE(back);
  // Inches in the file and inches in the scene cancel out, so the factor is 1.
  EXPECT_FLOAT_EQ(back.value().objects[0].positions[0][0], 1);
}

// Numbers a float cannot hold, or would hold only without its precision, are refused
// before anything is written.
TEST(FileFrame, RefusesScaledNumbersThatAreNotFiniteOrDenormal) {
  // One ordinary coordinate, a true zero and a negative one. The zero must pass at any accepted
  // scale, though it is below the smallest normal float.
  const MeshScene s = OnePoint({12, 0, -0.5f});
  // A float ends near 3.4e38 and loses precision below about 1.18e-38. 12 * 1e40 = 1.2e41 is too
  // large and 12 * 1e-40 = 1.2e-39 is denormal. The scales 1e300 and 1e-300 do not fit a float
  // themselves, so the product has to be judged in double.
  for (double scale : {1e40, 1e300, 1e-40, 1e-300}) {
    auto r = ToFileFrame(s, ExportFormat::Obj, {.scale = scale});
    EXPECT_FALSE(r) << scale;
  }
  // These stay in the normal range for both nonzero coordinates: 12 becomes 1.2e31 or 1.2e-29, and
  // -0.5 becomes -5e29 or -5e-31.
  for (double scale : {1e30, 1e-30}) {
    auto r = ToFileFrame(s, ExportFormat::Obj, {.scale = scale});
    ASSERT_TRUE(r) << scale << ": " << r.error();
    EXPECT_FLOAT_EQ(r.value().objects[0].positions[0][0], float(12 * scale));
    EXPECT_EQ(r.value().objects[0].positions[0][1], 0);
  }
  auto big = ToFileFrame(s, ExportFormat::Obj, {.scale = 1e40});
  // The message has to name the scene's own coordinate as well as the result, so the user can see
  // which number the scale broke.
  EXPECT_NE(big.error().find("a coordinate of 12 becomes 1.2e+41"), std::string::npos)
      << big.error();
  // A coordinate below the scene's own precision (what a sine leaves for 0) becomes 0.
  auto noise = ToFileFrame(OnePoint({1, 1e-17f, 0}), ExportFormat::Obj, {.scale = 1e-30});
  // 1e-17 * 1e-30 = 1e-47 is below the normal range, yet it must not cause a refusal here, since
  // next to the coordinate 1 it is only rounding noise.
  ASSERT_TRUE(noise) << noise.error();
  EXPECT_EQ(noise.value().objects[0].positions[0][1], 0);
  // Reading takes small numbers as they come, and refuses infinite ones.
  MeshScene huge = OnePoint({3e38f, 0, 0});
  // STL is in millimetres, and 1 mm is 1000 microns, so 3e38 would become 3e41, past the end of a
  // float.
  EXPECT_FALSE(ToSceneFrame(huge, ExportFormat::Stl, {.sceneUnit = LengthUnit::Micron}));
  EXPECT_TRUE(ToSceneFrame(OnePoint({1e-37f, 0, 0}), ExportFormat::Glb, {}));
}

TEST(FileFrame, UnitsAndAxesHaveTheirWords) {
  for (const UnitName& u : kUnitNames) EXPECT_EQ(UnitOfWord(u.word), u.unit);
  EXPECT_EQ(WordOfUnit(LengthUnit::Inch), std::string("in"));
  // Unit words must match exactly: capitals, long names and a trailing space are refused. The axis
  // words below are looser and take either case.
  for (const char* bad : {"", "MM", "inch", "km", "cm "}) EXPECT_FALSE(UnitOfWord(bad)) << bad;
  EXPECT_EQ(UpAxisOfWord("Z"), UpAxis::Z);
  EXPECT_EQ(UpAxisOfWord("y"), UpAxis::Y);
  EXPECT_FALSE(UpAxisOfWord("x"));
}

TEST(ExportFiles, RefusesAScaleThatIsNotAboveZero) {
  const MeshScene s = OneOfEach();
  // NaN compares false with everything, so a check written as "scale <= 0" would let it through;
  // the condition has to be that the scale is above zero.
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
  // Guards the checks below against passing on an empty or nearly empty scene.
  ASSERT_GT(n, 1000u);
  // An 80-byte header and a 4-byte count, then for each triangle twelve 4-byte floats and a 2-byte
  // attribute: 48 + 2 = 50.
  EXPECT_EQ(b.size(), 84 + 50 * n);
  uint32_t count;
  std::memcpy(&count, b.data() + 80, 4);
  EXPECT_EQ(count, n);
  // Readers commonly take a file that starts with "solid" for the text form, so the binary header
  // must begin with something else.
  EXPECT_NE(std::string(b.begin(), b.begin() + 5), "solid");
  // Each facet's normal agrees with its winding.
  for (size_t t = 0; t < n; ++t) {
    float f[12];
    // Copied rather than cast, because facets 50 bytes long do not all start at a multiple of 4.
    // f[0..2] is the normal, and f[3..5], f[6..8] and f[9..11] are the corners.
    std::memcpy(f, b.data() + 84 + 50 * t, sizeof f);
    const double ux = f[6] - f[3], uy = f[7] - f[4], uz = f[8] - f[5];
    const double vx = f[9] - f[3], vy = f[10] - f[4], vz = f[11] - f[5];
    // The stored normal dotted with the cross product of the edges from the first corner. It is
    // positive only if both point to the same side; a zero normal or a triangle without area gives
    // 0 and fails too.
    const double dot =
        f[0] * (uy * vz - uz * vy) + f[1] * (uz * vx - ux * vz) + f[2] * (ux * vy - uy * vx);
    ASSERT_GT(dot, 0) << "facet " << t;
  }
}

// One solid for the whole scene: strict readers take one solid a file.
TEST(StlWriter, TextIsOneSolidWithAFacetPerTriangle) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.STL", ExportFormat::Stl, {.ascii = true});
  ASSERT_TRUE(files);
  const std::string t(files.value()[0].bytes.begin(), files.value()[0].bytes.end());
  EXPECT_EQ(t.rfind("solid orvel_scene\n", 0), 0u);
  // The closing line is 21 characters long with its line break, and nothing may follow it.
  EXPECT_EQ(t.substr(t.size() - 21), "endsolid orvel_scene\n");
  size_t facets = 0, solids = 0;
  for (size_t p = t.find("facet normal"); p != std::string::npos; p = t.find("facet normal", p + 1))
    ++facets;
  // Counted by the closing word, because "solid " would also be found inside each "endsolid ".
  for (size_t p = t.find("endsolid "); p != std::string::npos; p = t.find("endsolid ", p + 1))
    ++solids;
  EXPECT_EQ(facets, Triangles(s));
  EXPECT_EQ(solids, 1u);
  EXPECT_EQ(t.find(','), std::string::npos);  // "." whatever the locale
}

TEST(ObjWriter, NamesItsLibraryAndGivesEachObjectItsColour) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "dir/scene.obj", ExportFormat::Obj, {});
  ASSERT_TRUE(files);
  // The material library comes first and the OBJ second; the other OBJ tests pick the files by
  // these positions.
  ASSERT_EQ(files.value().size(), 2u);
  EXPECT_EQ(files.value()[0].path, "dir/scene.mtl");
  EXPECT_EQ(files.value()[1].path, "dir/scene.obj");
  const std::string mtl(files.value()[0].bytes.begin(), files.value()[0].bytes.end());
  const std::string obj(files.value()[1].bytes.begin(), files.value()[1].bytes.end());
  // The library is named without its folder, since it lies beside the OBJ and is looked up from
  // there.
  EXPECT_NE(obj.find("mtllib scene.mtl\n"), std::string::npos);
  // The scene's name is "Сфера 0". Its space becomes an underscore, because a space separates
  // fields in an OBJ line.
  EXPECT_NE(obj.find("o Сфера_0\n"), std::string::npos);
  EXPECT_EQ(obj.find("o Сфера 0"), std::string::npos);
  EXPECT_NE(obj.find("usemtl Сфера_0_1\n"), std::string::npos);
  // Kd is the colour byte over 255: 229 gives 0.8980392, 128 gives 0.5019608 and 51 gives 0.2. The
  // last number of the material's name matches the object's index in the scene, 1 for the sphere
  // and 0 for the text.
  EXPECT_NE(mtl.find("newmtl Сфера_0_1\nKd 0.8980392 0.5019608 0.2\n"), std::string::npos);
  EXPECT_NE(mtl.find("newmtl Текст_0_0\nKd 0.9411765 0.5019608 0.1882353\n"), std::string::npos);
  size_t faces = 0;
  // The line break in the search keeps it to lines that start with "f ".
  for (size_t p = obj.find("\nf "); p != std::string::npos; p = obj.find("\nf ", p + 1)) ++faces;
  EXPECT_EQ(faces, Triangles(s));
}

// Each directed edge of `triangles` (vertex numbers as the file gives them) once, and its
// reverse too: the solid is closed without welding, as topology tools read it.
std::string TopologyFault(const std::vector<std::array<uint64_t, 3>>& triangles) {
  // How often each edge is walked in each direction: the triangle (0, 1, 2) adds 0-1, 1-2 and 2-0.
  std::map<std::pair<uint64_t, uint64_t>, int> edges;
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k) ++edges[{t[size_t(k)], t[size_t((k + 1) % 3)]}];
  for (const auto& [e, n] : edges) {
    // Two uses in one direction mean that a neighbour is wound the wrong way or that more than two
    // triangles meet at the edge.
    if (n != 1) return "edge used " + std::to_string(n) + " times one way";
    // An edge with no partner walking it back is the rim of a hole, or a place where two vertices
    // were not shared.
    if (!edges.count({e.second, e.first}))
      return "open edge " + std::to_string(e.first) + "-" + std::to_string(e.second);
  }
  return "";
}

// Shared places and a normal per corner: every solid is closed in the file's own numbers.
TEST(ObjWriter, SharesPlacesSoEverySolidIsClosed) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "scene.obj", ExportFormat::Obj, {});
  ASSERT_TRUE(files);
  const std::string obj(files.value()[1].bytes.begin(), files.value()[1].bytes.end());
  std::vector<std::array<uint64_t, 3>> triangles;
  size_t objects = 0, places = 0;
  // Judges the triangles gathered so far and starts afresh. It runs at each "o " line and once
  // after the loop for the last object; at the first "o " line nothing has been gathered, hence
  // the test for empty.
  auto check = [&] {
    if (!triangles.empty()) {
      EXPECT_EQ(TopologyFault(triangles), "") << "object " << objects;
    }
    triangles.clear();
  };
  std::istringstream in(obj);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("o ", 0) == 0) {
      check();
      ++objects;
      // The search starts after "o ", so any further space would be one inside the name.
      EXPECT_EQ(line.find(' ', 2), std::string::npos) << line;
    } else if (line.rfind("v ", 0) == 0) {
      ++places;
    } else if (line.rfind("f ", 0) == 0) {
      std::array<uint64_t, 3> t{};
      std::istringstream f(line.substr(2));
      for (auto& v : t) {
        std::string corner;
        f >> corner;
        // A corner reads "place//normal", with no texture number between. Only the place is kept:
        // the normals differ from face to face, and with them in the key the edges would look
        // open.
        v = std::stoull(corner.substr(0, corner.find('/')));
        EXPECT_NE(corner.find("//"), std::string::npos) << corner;
      }
      triangles.push_back(t);
    }
  }
  check();
  EXPECT_EQ(objects, s.objects.size());
  // As many "v" lines as welding leaves places, so none is written twice within an object or lost.
  size_t welded = 0;
  for (const auto& o : s.objects) welded += WeldPositions(o).positions.size();
  EXPECT_EQ(places, welded);
}

// A vertex per place and colour, no normals (PLY has none per corner): every solid closed.
TEST(PlyWriter, BinarySharesVerticesSoEverySolidIsClosed) {
  const MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.ply", ExportFormat::Ply, {});
  ASSERT_TRUE(files);
  const auto& b = files.value()[0].bytes;
  const std::string text(b.begin(), b.end());
  const size_t end = text.find("end_header\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(text.rfind("ply\nformat binary_little_endian 1.0\n", 0), 0u);
  size_t vertices = 0;
  for (const auto& o : s.objects) vertices += WeldPositions(o).positions.size();
  EXPECT_NE(text.find("element vertex " + std::to_string(vertices) + "\n"), std::string::npos);
  EXPECT_EQ(text.find("property float nx"), std::string::npos);
  // "end_header\n" takes 11 bytes. A vertex is three floats and three colour bytes, 15 in all; a
  // face is a count byte and three 4-byte indices, 13 in all.
  EXPECT_EQ(b.size(), end + 11 + vertices * 15 + Triangles(s) * 13);
  // The first vertex is the text's, in its colour.
  const uint8_t* first = b.data() + end + 11;
  // The colour follows the 12 bytes of the position.
  EXPECT_EQ(first[12], 0xF0);
  EXPECT_EQ(first[13], 0x80);
  EXPECT_EQ(first[14], 0x30);
  // The faces, object by object (each object's vertices come together).
  const uint8_t* face = first + vertices * 15;
  for (const auto& o : s.objects) {
    std::vector<std::array<uint64_t, 3>> triangles;
    // The face pointer runs on from one object to the next, so the objects must be walked in the
    // order in which they were written.
    for (size_t t = 0; t < o.indices.size() / 3; ++t, face += 13) {
      ASSERT_EQ(face[0], 3);
      std::array<uint64_t, 3> tri{};
      // Four bytes go into the low half of an 8-byte number on a little-endian machine; the upper
      // half is right only because tri starts at zero.
      for (int k = 0; k < 3; ++k) std::memcpy(&tri[size_t(k)], face + 1 + 4 * k, 4);
      triangles.push_back(tri);
    }
    EXPECT_EQ(TopologyFault(triangles), "") << o.name;
  }
  auto ascii = ExportFiles(s, "out.ply", ExportFormat::Ply, {.ascii = true});
  ASSERT_TRUE(ascii);
  const std::string a(ascii.value()[0].bytes.begin(), ascii.value()[0].bytes.end());
  EXPECT_EQ(a.rfind("ply\nformat ascii 1.0\n", 0), 0u);
  // The text's colour again, 0xF0 0x80 0x30, this time in decimal.
  EXPECT_NE(a.find(" 240 128 48\n"), std::string::npos);
}

// lib3mf's own reading of what we wrote: unit, names and places; colours by our reader.
TEST(ThreeMfWriter, ReadsBackInLib3mfWithNamesPlacesAndColours) {
  const MeshScene s = OneOfEach();
  // Y-up keeps the axes as they are in the scene, so the places below differ from it only by the
  // factor 10.
  auto files = ExportFiles(s, "out.3mf", ExportFormat::ThreeMf, {.up = UpAxis::Y});
  ASSERT_TRUE(files) << files.error();
  std::vector<uint8_t> bytes = files.value()[0].bytes;
  NMR::PLib3MFModel* model = nullptr;
  ASSERT_EQ(NMR::lib3mf_createmodel(&model), LIB3MF_OK);
  NMR::PLib3MFModelReader* reader = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_queryreader(model, "3mf", &reader), LIB3MF_OK);
  ASSERT_EQ(NMR::lib3mf_reader_readfrombuffer(reader, bytes.data(), bytes.size()), LIB3MF_OK);
  // A value that is not the expected unit, so the check fails if the call leaves it unset.
  DWORD unit = 99;
  NMR::lib3mf_model_getunit(model, &unit);
  EXPECT_EQ(unit, DWORD(NMR::MODELUNIT_MILLIMETER));
  NMR::PLib3MFModelBuildItemIterator* items = nullptr;
  ASSERT_EQ(NMR::lib3mf_model_getbuilditems(model, &items), LIB3MF_OK);
  size_t k = 0;
  BOOL more = false;
  // Build items are expected in the order of the scene's objects; k pairs the two lists, and the
  // check after the loop catches a list that ends early.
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
    // Vertices at the places of the scene's own in millimetres (the transforms are in
    // them), shared.
    const MeshObject welded = WeldPositions(expected);
    DWORD count = 0;
    NMR::lib3mf_meshobject_getvertexcount(object, &count);
    // An equal count shows that the corners share vertices in the file instead of each triangle
    // bringing its own three.
    EXPECT_EQ(count, welded.positions.size()) << name;
    NMR::MODELMESHVERTEX v;
    NMR::lib3mf_meshobject_getvertex(object, 0, &v);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v.m_fPosition[c], 10 * welded.positions[0][c], 1e-4);
    // The object and the item are fetched anew on each turn, so they are released on each turn;
    // the iterator, the reader and the model go after the loop.
    NMR::lib3mf_release(object);
    NMR::lib3mf_release(item);
  }
  EXPECT_EQ(k, s.objects.size());
  NMR::lib3mf_release(items);
  NMR::lib3mf_release(reader);
  NMR::lib3mf_release(model);

  auto back = Read3mf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ(back.value().objects.size(), s.objects.size());
  for (size_t i = 0; i < s.objects.size(); ++i) {
    EXPECT_TRUE(back.value().objects[i].hasColour);
    EXPECT_EQ(back.value().objects[i].colour, s.objects[i].colour) << s.objects[i].name;
  }
}

// A model with a colour at each corner (a coloured PLY, OFF or 3MF) is written with a
// colour group, and lib3mf gives each corner its colour back.
TEST(ThreeMfWriter, WritesCornerColoursAsAColourGroup) {
  MeshScene s;
  MeshObject o;
  o.name = "painted";
  // A tetrahedron with one corner at the origin and one on each axis, so that a corner can be
  // recognised by its coordinates alone.
  o.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Four faces, with each edge walked once each way, so the solid is closed.
  o.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  o.colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
  s.objects.push_back(o);
  // Y-up again: the default turn would move the corners to other axes and break the lookup below.
  auto files = ExportFiles(s, "out.3mf", ExportFormat::ThreeMf, {.up = UpAxis::Y});
  ASSERT_TRUE(files) << files.error();
  const auto& b = files.value()[0].bytes;
  auto back = Read3mf(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ(back.value().objects.size(), 1u);
  const MeshObject& r = back.value().objects[0];
  ASSERT_EQ(r.colours.size(), r.positions.size());
  for (size_t i = 0; i < r.positions.size(); ++i) {
    const Vec3 p = r.positions[i];
    // Finds the original corner by the axis on which the place is positive, since vertices may
    // come back in another order or repeated. (0, 1, 0), for example, gives 2, the blue corner.
    const size_t at = p[0] > 0 ? 1 : p[1] > 0 ? 2 : p[2] > 0 ? 3 : 0;
    EXPECT_EQ(r.colours[i], o.colours[at]) << i;
  }
}

// A plain ZIP: local headers with their real sizes and a date that exists, no ZIP64
// records; the numbers keep their precision at any scale.
TEST(ThreeMfWriter, IsAPlainZipWithRealDatesAndNumbersAtAnyScale) {
  MeshScene s = OneOfEach();
  auto files = ExportFiles(s, "out.3mf", ExportFormat::ThreeMf, {.scale = 1e-30});
  ASSERT_TRUE(files) << files.error();
  const auto& b = files.value()[0].bytes;
  // ZIP numbers are little-endian; putting them together byte by byte works at any offset.
  auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  ASSERT_GT(b.size(), 30u);
  EXPECT_EQ(u32(0), 0x04034b50u);
  EXPECT_EQ(u16(4), 20u);  // no ZIP64 needed
  // The two sizes in the local header. All ones would mean that the real size is kept in a ZIP64
  // field.
  EXPECT_NE(u32(18), 0xFFFFFFFFu);
  EXPECT_NE(u32(22), 0xFFFFFFFFu);
  // A DOS date: the years since 1980 in the top 7 bits, then 4 bits of month and 5 of day. A date
  // left at zero would have month 0 and day 0, which do not exist.
  const uint32_t date = u16(12);
  EXPECT_GE(date >> 9, 2024u - 1980);
  EXPECT_GE((date >> 5) & 15, 1u);
  EXPECT_LE((date >> 5) & 15, 12u);
  EXPECT_GE(date & 31, 1u);
  for (size_t p = 0; p + 4 <= b.size(); ++p) EXPECT_NE(u32(p), 0x06064b50u) << "ZIP64 record";
  auto back = Read3mf(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  ASSERT_TRUE(back) << back.error();
  // Each number is the scene's times 10 (millimetres) times the scale, to a float's precision.
  const MeshObject& sphere = s.objects[1];
  const MeshObject& read = back.value().objects[1];
  // The reader returns a vertex for each triangle corner, so its position i belongs to the
  // sphere's index i.
  ASSERT_EQ(read.positions.size(), 3 * (sphere.indices.size() / 3));
  // A sample is enough here. 97 is not a multiple of 3, so the steps fall on the first, second and
  // third corners in turn.
  for (size_t i = 0; i < read.positions.size(); i += 97) {
    const Vec3 p = sphere.positions[sphere.indices[i]];
    // 10 * 1e-30 = 1e-29, with the default Z-up turn (x, y, z) -> (x, -z, y).
    const Vec3 expected{p[0] * 1e-29f, -p[2] * 1e-29f, p[1] * 1e-29f};
    // The tolerance follows the size of the number; the fixed 1e-35 is for coordinates at or near
    // 0, where a relative one would shrink to nothing.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(read.positions[i][k], expected[k], 1e-35 + std::fabs(expected[k]) * 1e-6) << i;
  }
}

// A model's vertex colours (with its base colour in them) are written in every format that
// holds them: glTF COLOR_0 with a white material, PLY per vertex, OBJ as the mean Kd.
TEST(Writers, VertexColoursOfAModelWithItsOwnColourAreKept) {
  MeshScene s;
  MeshObject o;
  o.name = "model";
  o.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  o.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  o.indices = {0, 1, 2};
  o.colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Differs from all the corner colours, so it would show if a writer used it in their place or
  // multiplied it in.
  o.colour = {10, 10, 10};
  o.hasColour = true;  // a glTF primitive with a material
  s.objects.push_back(o);
  for (ExportFormat f : {ExportFormat::Glb, ExportFormat::Gltf}) {
    // The format argument decides what is written, so the name "m.glb" does for both.
    auto files = ExportFiles(s, "m.glb", f, {});
    ASSERT_TRUE(files) << files.error();
    // Only the first file's bytes reach the reader, so the text form has to carry its buffer
    // inside itself.
    const auto& b = files.value()[0].bytes;
    auto back = ReadGltf(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                         f == ExportFormat::Glb);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back.value().objects.at(0).colours, o.colours);
  }
  auto ply = ExportFiles(s, "m.ply", ExportFormat::Ply, {.ascii = true});
  ASSERT_TRUE(ply);
  const std::string p(ply.value()[0].bytes.begin(), ply.value()[0].bytes.end());
  EXPECT_NE(p.find(" 0 255 0\n"), std::string::npos) << p;
  auto obj = ExportFiles(s, "m.obj", ExportFormat::Obj, {});
  ASSERT_TRUE(obj);
  const std::string mtl(obj.value()[0].bytes.begin(), obj.value()[0].bytes.end());
  // Each channel is 255 at one corner and 0 at the other two: the mean is 85, and 85 / 255 is a
  // third.
  EXPECT_NE(mtl.find("Kd 0.33333334 0.33333334 0.33333334\n"), std::string::npos) << mtl;
  // Only the success of the write is checked for 3MF; the corner colours themselves are compared
  // in WritesCornerColoursAsAColourGroup.
  auto three = ExportFiles(s, "m.3mf", ExportFormat::ThreeMf, {});
  ASSERT_TRUE(three) << three.error();
}

}  // namespace
}  // namespace orvel::exchange
