// The mesh readers: good files of every format, and bad ones that must fail with a message.
#include <Model/COM/NMR_DLLInterfaces.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/StlRead.h"
#include "tests/exchange/MeshBytes.h"
#include "tests/fakes/TestFolder.h"

namespace orvel::exchange {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The difference is checked per component and is absolute, not relative. The index streamed at the
// end shows which axis failed, and because the checks are not fatal, one call can report more than
// one axis.
void ExpectNear(const Vec3& a, const Vec3& b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << i;
}

// Every object's arrays agree: one normal (and colour, where given) per position, indices
// in range, three per triangle.
void ExpectConsistent(const MeshScene& s) {
  // A scene without objects passes this loop untouched, so tests that expect objects check their
  // number or reach into the list themselves.
  for (const MeshObject& o : s.objects) {
    EXPECT_EQ(o.normals.size(), o.positions.size()) << o.name;
    if (!o.colours.empty()) {
      EXPECT_EQ(o.colours.size(), o.positions.size()) << o.name;
    }
    EXPECT_EQ(o.indices.size() % 3, 0u) << o.name;
    // An index equal to the number of positions already fails: with three positions the largest
    // valid index is 2.
    for (uint32_t i : o.indices) EXPECT_LT(i, o.positions.size()) << o.name;
  }
}

// The one triangle (0,0,0) (1,0,0) (0,1,0) seen from +z: normal (0,0,1).
const std::vector<Tri> kOneTriangle = {{{0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};

// The header text begins with the word that opens a text STL. The length must settle it: 84 + 50 *
// 1 = 134 bytes is exactly what a count of one triangle calls for.
TEST(StlRead, BinaryBySizeEvenWhenItStartsWithSolid) {
  auto r = ReadStl(BinaryStl(kOneTriangle, "solid looks like text"));
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 1u);
  const MeshObject& o = r.value().objects[0];
  ASSERT_EQ(o.positions.size(), 3u);
  ExpectNear(o.positions[1], {1, 0, 0});
  // The file's normal is (0,0,0): the winding gives it.
  ExpectNear(o.normals[0], {0, 0, 1});
  EXPECT_FALSE(o.hasColour);
  ExpectConsistent(r.value());
}

TEST(StlRead, BinaryKeepsTheFileNormal) {
  std::vector<Tri> t = kOneTriangle;
  // The value also points against the winding, which gives +z. A reader that always worked the
  // normal out from the corners would return (0,0,1) and fail here.
  t[0].n[2] = -2;  // not unit: made unit
  auto r = ReadStl(BinaryStl(t));
  ASSERT_TRUE(r) << r.error();
  ExpectNear(r.value().objects[0].normals[2], {0, 0, -1});
}

TEST(StlRead, TextWithTwoSolids) {
  const std::string text =
      "solid first part\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
      "   vertex 0 1 0\n  endloop\n endfacet\nendsolid first part\n"
      "SOLID second\r\nFACET NORMAL 0 0 0\r\nOUTER LOOP\r\nVERTEX 0 0 1\r\nVERTEX 0 1 1\r\n"
      "VERTEX 1 0 1e0\r\nENDLOOP\r\nENDFACET\r\nENDSOLID\r\n";
  // The first solid is lower case with LF, the second upper case with CR LF, an exponent and a
  // bare ENDSOLID, so one read covers keyword case, both line ends and the optional closing name.
  auto r = ReadStl(text);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 2u);
  // The name is the rest of the line, spaces included, not just its first word.
  EXPECT_EQ(r.value().objects[0].name, "first part");
  EXPECT_EQ(r.value().objects[1].name, "second");
  // The second facet gives a zero normal, so the winding decides: the edges from the first corner
  // are (0,1,0) and (1,0,0), and their cross product is (0,0,-1).
  ExpectNear(r.value().objects[1].normals[0], {0, 0, -1});
  ExpectConsistent(r.value());
}

TEST(ObjRead, FacesGroupsMaterialsAndNormals) {
  // Plain comes before any usemtl and so has no colour. The last face counts back from the four
  // vertices given so far: -4 -2 -1 means 1 3 4.
  const std::string obj =
      "mtllib parts.mtl\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 2\n"
      "o Plain\nf 1 2 4\n"
      "o Red\nusemtl red\nf 1//1 2//1 3//1 4//1\n"
      "o Mixed\nusemtl red\nf 1 2 3\nusemtl blue\nf -4 -2 -1\n";
  const std::string mtl = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
  auto r =
      ReadObj(obj, [&](const std::string& name, uint64_t) -> Result<std::optional<std::string>> {
        // An optional that holds text is the side file's content. The empty optional below is
        // still a successful result and stands for a file that is not there, which is different
        // from a failed Result.
        if (name == "parts.mtl") return std::optional<std::string>(mtl);
        return std::optional<std::string>();
      });
  ASSERT_TRUE(r) << r.error();
  const auto& objects = r.value().objects;
  ASSERT_EQ(objects.size(), 3u);
  // Plain has neither an object colour nor colours per vertex, so a caller can tell an object
  // without colour from one that is coloured white.
  EXPECT_EQ(objects[0].name, "Plain");
  EXPECT_FALSE(objects[0].hasColour);
  EXPECT_TRUE(objects[0].colours.empty());
  ExpectNear(objects[0].normals[0], {0, 0, 1});  // flat, from the winding
  EXPECT_EQ(objects[1].name, "Red");
  EXPECT_EQ(objects[1].indices.size(), 6u);  // the quad as two triangles
  EXPECT_TRUE(objects[1].hasColour);
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(objects[1].colour, (Rgb8{255, 0, 0}));
  ExpectNear(objects[1].normals[0], {0, 0, 1});  // the file's, made unit
  // Two materials in one object: a colour per vertex.
  ASSERT_EQ(objects[2].colours.size(), 6u);
  // Neither face of Mixed names normals, so each triangle has three vertices of its own. Vertices
  // 0 to 2 carry the red of the first face and 3 to 5 the blue of the second, though both faces
  // use corners 1 and 3.
  EXPECT_EQ(objects[2].colours[0], (Rgb8{255, 0, 0}));
  EXPECT_EQ(objects[2].colours[5], (Rgb8{0, 0, 255}));
  ExpectConsistent(r.value());
}

TEST(ObjRead, AMissingMaterialLibraryLeavesTheObjectsWhite) {
  // No callback for side files is passed, so the library cannot be found and the name red is never
  // defined. The read must still succeed, without a colour.
  auto r = ReadObj("mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 1u);
  EXPECT_FALSE(r.value().objects[0].hasColour);
}

TEST(ObjRead, EveryLineEndAndIndexFormGivesTheSameMesh) {
  // Two quads over the same four corners: absolute, negative, v/t, v//n and v/t/n forms.
  const std::string lf =
      "# made by hand\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
      "g first part\nf 1 2/1 3//1 4/2/1\n"
      "o second\ns off\nvw 0 1e99\nf -4 -3/-1 -2//-1 -1/-2/-1\n";
  // The copies are built from one text so that the line ends are the only difference between the
  // three inputs. The old lone CR form has no LF at all, so a reader that splits on LF would see a
  // single line.
  std::string crlf, cr;  // the same text with the other line ends
  for (char c : lf) {
    // Both branches of the conditional must have one type, so the single character is wrapped in a
    // string as well.
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  // The list needs a single element type. The address of lf already points to const, while the two
  // copies are not const, hence the casts.
  for (const std::string* text :
       {&lf, static_cast<const std::string*>(&crlf), static_cast<const std::string*>(&cr)}) {
    auto r = ReadObj(*text);
    ASSERT_TRUE(r) << r.error();
    const auto& objects = r.value().objects;
    // The lines "s off" and "vw" must be skipped without an error, even though the number 1e99 on
    // the latter is too large for a float.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "first part");
    EXPECT_EQ(objects[1].name, "second");
    for (const MeshObject& o : objects) {
      ASSERT_EQ(o.indices.size(), 6u);
      // The quad is split as a fan from its first corner: 1 2 3, then 1 3 4. Indices 4 and 5 are
      // therefore corners 3 and 4, whatever form the face line used to name them.
      ExpectNear(o.positions[o.indices[4]], {1, 1, 0});
      ExpectNear(o.positions[o.indices[5]], {0, 1, 0});
    }
    ExpectConsistent(r.value());
  }
}

TEST(ObjRead, CornersWithNormalsShareTheirVertices) {
  // A quad over four corners with one normal; a corner met again with another normal;
  // a face without normals stays flat with vertices of its own.
  auto r = ReadObj(
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\n"
      "f 1//1 2//1 3//1 4//1\nf 1//2 3//1 4//1\nf 1 2 3\n");
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  // The quad gives 6 indices and the two triangles 3 each, 12 together.
  ASSERT_EQ(o.indices.size(), 12u);
  // Four vertices come from the quad, one from corner 1 met again with normal 2, and three from
  // the flat face, which shares nothing.
  EXPECT_EQ(o.positions.size(), 4u + 1u + 3u);
  // A vertex is shared when both the position and the normal match. In the second face 1//2 is new
  // and becomes vertex 4, while 3//1 and 4//1 find vertices 2 and 3 of the quad again.
  EXPECT_EQ(std::vector<uint32_t>(o.indices.begin(), o.indices.begin() + 9),
            (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 2, 3}));
  // Vertex 4 has the position of vertex 0 but the second normal, which is why the two cannot be
  // merged.
  ExpectNear(o.normals[4], {0, 1, 0});
  ExpectNear(o.positions[4], {0, 0, 0});
  ExpectConsistent(r.value());
}

TEST(ObjRead, EveryNumberReadsAsFromCharsReadsIt) {
  // Short decimals take a quicker way than from_chars: each must give the same float.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1",
                                    "16777216",
                                    "16777217",
                                    "167772.17",
                                    "0.1",
                                    "-0.3",
                                    ".5",
                                    "-.25",
                                    "5.",
                                    "0.0000000001",
                                    "1.00000000001",
                                    "3.4028235e38",
                                    "1e-45",
                                    "123456.7",
                                    "9999999.9",
                                    "0.99999994",
                                    "2.7182818",
                                    "1E5"};
  // The seed is fixed and the arithmetic wraps in 64 bits, so each run tests the same 3000 numbers
  // and a failure can be repeated.
  uint64_t x = 12345;
  for (int i = 0; i < 3000; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // The fraction gets 0 to 11 digits, enough to go past the precision of a float. The fields are
    // cut from the upper bits of x, since the low bits of such a generator vary least.
    const int decimals = int(x >> 60) % 12, whole = int((x >> 40) % 100000000);
    std::string t = (x & 1 ? "-" : "") + std::to_string(whole % (x & 2 ? 1000 : 100000000));
    // The digits come from to_string, so they do not start with a zero unless the number itself is
    // 0. Fractions with leading zeros are left to the fixed texts such as 0.0000000001.
    if (decimals > 0) t += "." + std::to_string((x >> 8) % 100000000000ull).substr(0, decimals);
    texts.push_back(t);
  }
  while (texts.size() % 3) texts.push_back("1");
  // Each vertex line is followed by a face that names that vertex three times, because numbers
  // reach the mesh through faces. The triangle has no area but must still be kept. The list is
  // filled up to a multiple of three first, so the three lookups per line stay in range.
  std::string obj;
  for (std::size_t i = 0; i < texts.size(); i += 3)
    obj += "v " + texts[i] + " " + texts[i + 1] + " " + texts[i + 2] + "\nf -1 -1 -1\n";
  auto r = ReadObj(obj);
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  // The sizes match because three texts make one vertex and its face makes three positions: 3021
  // texts give 1007 vertices and 3021 positions.
  ASSERT_EQ(o.positions.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    float want = 0;
    // The reference value is parsed straight to float. Going through double first could round
    // twice and differ in the last bit.
    std::from_chars(t.data(), t.data() + t.size(), want);
    // For example, text 7 belongs to vertex 2, whose first position is 6, and is the y there:
    // positions[6][1].
    const float got = o.positions[i / 3 * 3][i % 3];  // a vertex's first corner
    // Comparing the bytes tells -0 from 0, which == would treat as equal, and allows no difference
    // in the last bit.
    EXPECT_TRUE(std::memcmp(&want, &got, sizeof want) == 0) << t << ": " << got << " " << want;
  }
}

TEST(ObjRead, NumbersAFloatCannotHoldAreRefusedWhereAFaceUsesThem) {
  // The exponent 2147483648 is one more than a 32-bit int holds, so the exponent itself may not
  // overflow while it is read. No face names vertex 1, so the file is still good.
  auto unused = ReadObj("v 0 0 1e2147483648\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 2 3 4\n");
  ASSERT_TRUE(unused) << unused.error();
  auto used = ReadObj("v 0 0 0\nv 1 0 0\nv 0 1 -1e2147483648\nf 1 2 3\n");
  ASSERT_FALSE(used);
  // The message counts vertices from 1, as the face lines do.
  EXPECT_NE(used.error().find("vertex 3 is not finite"), std::string::npos) << used.error();
  // A number too small for a float is zero.
  auto tiny = ReadObj("v 0 0 1e-2147483648\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ASSERT_TRUE(tiny) << tiny.error();
  EXPECT_EQ(tiny.value().objects[0].positions[0][2], 0.0f);
}

TEST(ObjRead, AFileCutInsideALineFailsAtEveryCut) {
  const std::string obj =
      "mtllib parts.mtl\no Plain\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\n"
      "usemtl red\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\no Second\nv 0 0 1\nv 1 0 1\n"
      "v 0 1 1\nf -3 -2 -1\n";
  // The whole text must be good first, otherwise the failures below would prove nothing about the
  // cuts.
  ASSERT_TRUE(ReadObj(obj));
  // A cut just before a line end counts as inside the line. Text ending in "o Sec", or lacking
  // just the final newline, already holds whole faces and must still fail, since a number or name
  // without its line end may be incomplete.
  for (std::size_t cut = 0; cut < obj.size(); ++cut) {
    // These cuts end on a complete line, and such a text may well be a valid mesh, so nothing is
    // expected of them.
    if (cut > 0 && obj[cut - 1] == '\n') continue;  // a whole shorter file
    const std::string text = obj.substr(0, cut);
    SCOPED_TRACE(text);
    const auto r = ReadObj(text);
    // The check is not fatal, so the remaining cuts are still tried after one that was wrongly
    // accepted.
    EXPECT_FALSE(r);
    if (!r) {
      EXPECT_FALSE(r.error().empty());
    }
  }
  const auto empty = ReadObj("");
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().find("no faces"), std::string::npos) << empty.error();
}

// The order of the properties fixes the order of the data: x y z, then nx ny nz if asked for, then
// red green blue. Bodies appended to this header must follow it, with a one-byte count and
// four-byte indices for each face.
std::string PlyHeader(const std::string& format, int vertices, int faces, bool normals) {
  std::string h = "ply\nformat " + format + " 1.0\ncomment made here\nelement vertex " +
                  std::to_string(vertices) +
                  "\nproperty float x\nproperty float y\nproperty float z\n";
  if (normals) h += "property float nx\nproperty float ny\nproperty float nz\n";
  h += "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face " +
       std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
  return h;
}

// A square of four coloured vertices as one quad face.
std::string BinaryPly(bool big) {
  // A vertex takes 15 bytes, three floats and three colour bytes, and the face 17, a count byte
  // and four indices. The bad cases rely on this layout when they damage bytes counted from the
  // end.
  std::string s = PlyHeader(big ? "binary_big_endian" : "binary_little_endian", 4, 1, false);
  const float p[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    for (float f : p[i]) PutFloat(s, f, big);
    // The red differs per vertex (0, 10, 20, 30), so a mixed-up vertex order shows in the colours
    // too.
    s += {char(10 * i), char(20), char(200)};
  }
  // The count is a single byte and so is the same in both byte orders, unlike the indices after
  // it.
  s.push_back(4);
  for (uint32_t i = 0; i < 4; ++i) Put32(s, i, big);
  return s;
}

TEST(PlyRead, TextAndBothBinaryOrdersGiveTheSameMesh) {
  const std::string text = PlyHeader("ascii", 4, 1, false) +
                           "0 0 0 0 20 200\n1 0 0 10 20 200\n1 1 0 20 20 200\n0 1 0 30 20 200\n"
                           "4 0 1 2 3\n";
  auto a = ReadPly(text), b = ReadPly(BinaryPly(false)), c = ReadPly(BinaryPly(true));
  ASSERT_TRUE(a) << a.error();
  ASSERT_TRUE(b) << b.error();
  ASSERT_TRUE(c) << c.error();
  for (const auto* r : {&a, &b, &c}) {
    const MeshObject& o = r->value().objects.at(0);
    ASSERT_EQ(o.indices.size(), 6u);
    // Without normals in the file the two triangles get flat normals and vertices of their own, so
    // four vertices in the file become six here.
    ASSERT_EQ(o.colours.size(), 6u);
    EXPECT_EQ(o.colours[2], (Rgb8{20, 20, 200}));
    ExpectNear(o.positions[2], {1, 1, 0});
    ExpectNear(o.normals[0], {0, 0, 1});
    ExpectConsistent(r->value());
  }
}

TEST(PlyRead, FileNormalsKeepTheVerticesShared) {
  // The first vertex has the normal (0,0,3), which must come back as the unit vector (0,0,1).
  const std::string text = PlyHeader("ascii", 3, 1, true) +
                           "0 0 0 0 0 3 1 2 3\n1 0 0 0 0 1 1 2 3\n0 1 0 0 0 1 1 2 3\n3 0 1 2\n";
  auto r = ReadPly(text);
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  EXPECT_EQ(o.positions.size(), 3u);
  ExpectNear(o.normals[0], {0, 0, 1});
  EXPECT_EQ(o.colours[1], (Rgb8{1, 2, 3}));
}

TEST(PlyRead, FaceColoursColourTheirTrianglesWithOneFaceElementOrTwo) {
  // The colour comes after the face's list; the same faces split over two face elements
  // are read the same.
  const std::string vertices =
      "element vertex 4\nproperty float x\nproperty float y\nproperty float z\n";
  const std::string face =
      "property list uchar int vertex_indices\nproperty uchar red\nproperty uchar green\n"
      "property uchar blue\n";
  // The quad becomes two triangles and the second face one, so 9 corners: 0 to 5 take the colour
  // 10 20 30 and 6 to 8 take 40 50 60.
  const std::string body = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3 10 20 30\n3 0 2 3 40 50 60\n";
  auto one = ReadPly("ply\nformat ascii 1.0\n" + vertices + "element face 2\n" + face +
                     "end_header\n" + body);
  // The body is the same text as before. Only the header differs, so the second face must be added
  // to the first one's mesh and not replace it or start another object.
  auto two = ReadPly("ply\nformat ascii 1.0\n" + vertices + "element face 1\n" + face +
                     "element face 1\n" + face + "end_header\n" + body);
  for (const auto* r : {&one, &two}) {
    ASSERT_TRUE(*r) << r->error();
    const MeshObject& o = r->value().objects.at(0);
    ASSERT_EQ(o.indices.size(), 9u);
    ASSERT_EQ(o.colours.size(), 9u);
    // Corner 5 is the last of the quad and corner 6 the first of the triangle, so the two checks
    // sit on either side of the change of colour.
    EXPECT_EQ(o.colours[5], (Rgb8{10, 20, 30}));
    EXPECT_EQ(o.colours[6], (Rgb8{40, 50, 60}));
    // Corner 4 is the middle one of the quad's second triangle 0 2 3, so it is vertex 2 at
    // (1,1,0).
    ExpectNear(o.positions[4], {1, 1, 0});
    ExpectNear(o.normals[8], {0, 0, 1});
    ExpectConsistent(r->value());
  }
}

TEST(OffRead, FacesWithAndWithoutColours) {
  auto r = ReadOff(
      "OFF\n# a comment\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3 1.0 0.0 0.0\n");
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  ASSERT_EQ(o.indices.size(), 6u);
  ASSERT_EQ(o.colours.size(), 6u);
  // Once one face has a colour the object needs a colour for each vertex, and the face without one
  // is filled with white.
  EXPECT_EQ(o.colours[0], (Rgb8{255, 255, 255}));
  // The colour written with decimal points is on a scale of 0 to 1, so 1.0 becomes 255. The COFF
  // vertices below use whole numbers up to 255, and their fourth value, alpha, is not kept.
  EXPECT_EQ(o.colours[3], (Rgb8{255, 0, 0}));
  auto c =
      ReadOff("COFF\n3 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n0 1 0 0 0 255 255\n3 0 1 2\n");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c.value().objects[0].colours[1], (Rgb8{0, 255, 0}));
}

TEST(GltfRead, NodeTransformAndBaseColour) {
  // The text given here is spliced into the node's JSON object, so it has to start with its own
  // comma.
  auto r = ReadGltf(TriangleGltf(R"(,"translation":[0,0,5],"scale":[2,2,2])"), false);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 1u);
  const MeshObject& o = r.value().objects[0];
  EXPECT_EQ(o.name, "Tri");
  EXPECT_TRUE(o.hasColour);
  EXPECT_EQ(o.colour, (Rgb8{255, 0, 0}));
  // The scale comes before the translation: (1,0,0) becomes (2,0,0) and then (2,0,5). In the other
  // order z would be 10.
  ExpectNear(o.positions[1], {2, 0, 5});
  // The scale of 2 must not leave a normal of length 2.
  ExpectNear(o.normals[0], {0, 0, 1});
  ExpectConsistent(r.value());
}

TEST(GltfRead, AMirroringNodeTurnsTheTriangles) {
  auto r = ReadGltf(TriangleGltf(R"(,"scale":[1,1,-1])"), false);
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  // Mirrored in z, the side that faced +z faces -z: the corners go the other way round, so
  // the winding and the normal both say -z.
  ExpectNear(o.normals[0], {0, 0, -1});
  // The second corner is now (0,1,0), where the file has (1,0,0). Leaving the order as it was
  // would make the winding say +z against a normal of -z.
  ExpectNear(o.positions[o.indices[1]], {0, 1, 0});
}

TEST(GltfRead, VertexColoursAreTheBaseColourTimesColour0) {
  std::string buffer = TriangleBuffer();  // 44 bytes: positions, indices, padding
  // Normalised bytes, RGBA: red, green, and a linear half grey.
  for (const char* c : {"\xff\x00\x00\xff", "\x00\xff\x00\xff", "\x80\x80\x80\xff"})
    buffer.append(c, 4);
  std::string json = TriangleGltf();
  // The text to replace must be found. Otherwise a changed wording in TriangleGltf would leave the
  // JSON as it was, and the test would fail later for a reason hard to see.
  auto replace = [&](const std::string& from, const std::string& to) {
    const auto at = json.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
  };
  // The edits belong together: the new attribute names accessor 2, that accessor uses buffer view
  // 2, and the view covers the bytes from 44 on.
  replace(R"("attributes":{"POSITION":0})", R"("attributes":{"POSITION":0,"COLOR_0":2})");
  replace("[1,0,0,1]", "[1,1,0.5,1]");
  replace(R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"})",
          R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},)"
          R"({"bufferView":2,"componentType":5121,"normalized":true,"count":3,"type":"VEC4"})");
  replace(
      R"({"buffer":0,"byteOffset":36,"byteLength":6})",
      R"({"buffer":0,"byteOffset":36,"byteLength":6},{"buffer":0,"byteOffset":44,"byteLength":12})");
  // Three colours of four bytes follow the 44 bytes already there, so the buffer is declared as 44
  // + 12 = 56 bytes long.
  replace(R"("byteLength":44,)", R"("byteLength":56,)");
  // The 7 is the length of "base64,", so the position is that of the first encoded character. The
  // line below replaces everything up to the closing quote.
  const auto uri = json.find("base64,") + 7;
  json.replace(uri, json.find('"', uri) - uri, Base64(buffer));
  auto r = ReadGltf(json, false);
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects.at(0);
  ASSERT_EQ(o.colours.size(), o.positions.size());
  EXPECT_EQ(o.colours[0], (Rgb8{255, 0, 0}));
  EXPECT_EQ(o.colours[1], (Rgb8{0, 255, 0}));
  // Linear 0.5 is sRGB 188, and the blue factor 0.5 halves the linear 0.5 again.
  EXPECT_EQ(o.colours[2], (Rgb8{188, 188, 137}));
  ExpectConsistent(r.value());
}

TEST(GltfRead, GlbWithItsBinaryChunk) {
  // The second argument says that the bytes are the binary container and not plain JSON text.
  auto r = ReadGltf(TriangleGlb(), true);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 1u);
  EXPECT_EQ(r.value().objects[0].positions.size(), 3u);
}

TEST(GltfRead, BuffersFromSideFiles) {
  const std::string buffer = TriangleBuffer();
  auto r = ReadGltf(TriangleGltf("", 3, "tri%20angle.bin"), false,
                    [&](const std::string& name, uint64_t) -> Result<std::optional<std::string>> {
                      // The URI is written as tri%20angle.bin, and the callback must be given the
                      // decoded name with a real space.
                      if (name == "tri angle.bin") return std::optional<std::string>(buffer);
                      return std::optional<std::string>();
                    });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().objects[0].positions.size(), 3u);
}

TEST(GltfRead, BracketsInsideStringsAreNotNestingAndEscapedNamesAreRead) {
  // 100 brackets and escaped quotes inside a string, under the 64 levels nesting may take;
  // the buffer's name written with JSON escapes.
  const std::string extras = R"(,"extras":{"s":"\"[[[[)" + std::string(100, '{') + R"(\\"})";
  const std::string buffer = TriangleBuffer();
  auto r = ReadGltf(TriangleGltf(extras, 3, R"(tri\u0020angle\/x.bin)"), false,
                    [&](const std::string& name, uint64_t) -> Result<std::optional<std::string>> {
                      if (name == "tri angle/x.bin") return std::optional<std::string>(buffer);
                      return std::optional<std::string>();
                    });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().objects.at(0).positions.size(), 3u);
}

// A 3MF of one named, coloured triangle under a move of (10, 0, 0), made by lib3mf.
std::string TriangleThreeMf() {
  using namespace NMR;
  PLib3MFModel* model = nullptr;
  PLib3MFModelMeshObject* mesh = nullptr;
  PLib3MFDefaultPropertyHandler* handler = nullptr;
  PLib3MFModelBuildItem* item = nullptr;
  PLib3MFModelWriter* writer = nullptr;
  lib3mf_createmodel(&model);
  lib3mf_model_addmeshobject(model, &mesh);
  // The name is not ASCII, so a wrong conversion of the text on the way through the reader would
  // show.
  lib3mf_object_setnameutf8(mesh, "Сфера 0");
  MODELMESHVERTEX v[3] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  MODELMESHTRIANGLE t[1] = {{{0, 1, 2}}};
  lib3mf_meshobject_setgeometry(mesh, v, 3, t, 1);
  lib3mf_object_createdefaultpropertyhandler(mesh, &handler);
  lib3mf_defaultpropertyhandler_setcolorrgb(handler, 0, 128, 255);
  // The transform starts as all zeros, so the diagonal has to be set to 1 or the triangle would
  // collapse to a point. The fourth field of row 0 is the move along x.
  MODELTRANSFORM m{};
  m.m_fFields[0][0] = m.m_fFields[1][1] = m.m_fFields[2][2] = 1;
  m.m_fFields[0][3] = 10;
  lib3mf_model_addbuilditem(model, mesh, &m, &item);
  lib3mf_model_querywriter(model, "3mf", &writer);
  // The size is asked for first, since the writer fills a buffer that the caller has allocated.
  ULONG64 size = 0;
  lib3mf_writer_getstreamsize(writer, &size);
  std::string bytes(size, '\0');
  lib3mf_writer_writetobuffer(writer, reinterpret_cast<BYTE*>(bytes.data()), size);
  // The interfaces are counted references that the caller must release. They go in the reverse
  // order of their creation, the model last.
  for (PLib3MFBase* p : {writer, item, handler, mesh, model}) lib3mf_release(p);
  return bytes;
}

TEST(ThreeMfRead, NameTransformAndColour) {
  auto r = Read3mf(TriangleThreeMf());
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r.value().objects.size(), 1u);
  const MeshObject& o = r.value().objects[0];
  EXPECT_EQ(o.name, "Сфера 0");
  // The move is on the build item and not in the mesh's own vertices, so the 10 shows that the
  // reader applies the item's transform.
  ExpectNear(o.positions[0], {10, 0, 0});
  ExpectNear(o.normals[0], {0, 0, 1});
  EXPECT_TRUE(o.hasColour);
  EXPECT_EQ(o.colour, (Rgb8{0, 128, 255}));
}

// --- Bad input -----------------------------------------------------------------------------

enum class Format { Stl, Obj, Ply, Off, Gltf, Glb, ThreeMf };

// The cases are written as plain brace lists, so the order of the fields matters. A new field
// belongs at the end with a default, as memory has.
struct BadCase {
  const char* what;
  Format format;
  std::string bytes;
  const char* message;  // a part of the expected message
  // The default is in effect no limit; just the cases about memory give a fifth value.
  uint64_t memory = UINT64_MAX;
};

Result<MeshScene> ReadAs(const BadCase& c) {
  // The memory limit is the first member of ReadLimits and the one set here; the others keep their
  // defaults.
  const ReadLimits limits{c.memory};
  switch (c.format) {
    case Format::Stl: return ReadStl(c.bytes, limits);
    case Format::Obj: return ReadObj(c.bytes, {}, limits);
    case Format::Ply: return ReadPly(c.bytes, limits);
    case Format::Off: return ReadOff(c.bytes, limits);
    // No callback for side files is passed, which the case with gone.bin needs in order to fail.
    case Format::Gltf: return ReadGltf(c.bytes, false, {}, limits);
    case Format::Glb: return ReadGltf(c.bytes, true, {}, limits);
    case Format::ThreeMf: return Read3mf(c.bytes, limits);
  }
  // The switch returns for each format, so this line serves as the function's ending for a value
  // outside the enum.
  return Result<MeshScene>::Fail("?");
}

// The count sits after the 80 header bytes, lowest byte first: 1000000 is 0xF4240 and is stored as
// 40 42 0F 00. The text is taken by value, so the caller's copy stays good for later cases.
std::string WithCount(std::string stl, uint32_t count) {
  for (int i = 0; i < 4; ++i) stl[std::size_t(80 + i)] = char(count >> (8 * i));
  return stl;
}

std::vector<BadCase> BadCases() {
  std::vector<BadCase> v;
  const std::string stl = BinaryStl(kOneTriangle);
  v.push_back({"binary STL one byte short is not binary, and not text", Format::Stl,
               stl.substr(0, stl.size() - 1), "neither binary STL"});
  // A million triangles would need 50000084 bytes and the file has 134, so the length does not fit
  // the count.
  v.push_back({"binary STL whose count claims more triangles", Format::Stl, WithCount(stl, 1000000),
               "neither binary STL"});
  std::vector<Tri> nan = kOneTriangle;
  nan[0].v[1][0] = NAN;
  // The message counts triangles from 1.
  v.push_back({"binary STL with a corner not a number", Format::Stl, BinaryStl(nan),
               "triangle 1: a corner is not a finite number"});
  v.push_back({"binary STL larger than the memory", Format::Stl, stl, "not enough memory", 10});
  // The last line has two numbers where a corner needs three, and the message must name that line,
  // the fifth.
  v.push_back({"text STL cut in a facet", Format::Stl,
               "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0",
               "line 5: a finite number expected"});
  v.push_back({"text STL with four corners", Format::Stl,
               "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 "
               "0\nvertex 1 1 0\nendloop\nendfacet\nendsolid\n",
               "\"endloop\" expected"});
  v.push_back({"text STL without endsolid", Format::Stl, "solid a\n", "ends before \"endsolid\""});
  v.push_back({"text STL with an overflowing number", Format::Stl,
               "solid a\nfacet normal 0 0 1e999\n", "a number expected in the normal"});
  v.push_back({"OBJ face naming a vertex past the end", Format::Obj,
               "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "names vertex"});
  std::string manyVertices;
  for (int i = 0; i < 20; ++i) manyVertices += "v 0 0 0\n";
  // The text has no faces either, so the memory has to be checked while vertices are read, before
  // the reader could complain about the missing faces.
  v.push_back({"OBJ whose vertices are larger than the memory", Format::Obj, manyVertices,
               "not enough memory", 100});
  v.push_back(
      {"PLY without a header end", Format::Ply, "ply\nformat ascii 1.0\n", "no \"end_header\""});
  v.push_back({"PLY of another format", Format::Ply, "ply\nformat binary_middle_endian 1.0\n",
               "unknown format"});
  // At 15 bytes each, these vertices would take 30 GB, while nothing follows the header. The count
  // must be compared with the bytes left before anything is reserved for it.
  v.push_back({"PLY with a vertex count beyond the file", Format::Ply,
               PlyHeader("binary_little_endian", 2000000000, 0, false),
               "more than the file holds"});
  // PLY numbers vertices from 0, so with three vertices 3 is the first number that is out of
  // range.
  v.push_back({"PLY face naming a vertex past the end", Format::Ply,
               PlyHeader("ascii", 3, 1, false) + "0 0 0 1 1 1\n1 0 0 1 1 1\n0 1 0 1 1 1\n3 0 1 3\n",
               "face 0 names vertex 3 of 3"});
  v.push_back(
      {"PLY face with a negative index", Format::Ply,
       PlyHeader("ascii", 3, 1, false) + "0 0 0 1 1 1\n1 0 0 1 1 1\n0 1 0 1 1 1\n3 0 -1 2\n",
       "names vertex -1"});
  {
    std::string cut = BinaryPly(false);
    v.push_back({"binary PLY cut short", Format::Ply, cut.substr(0, cut.size() - 3),
                 "cut short or malformed"});
    std::string list = BinaryPly(false);
    // The face is the last 17 bytes, the count and 4 * 4 bytes of indices. A count of 255 asks for
    // 1020 bytes where 16 are left.
    list[list.size() - 17] = char(255);  // the list's count
    v.push_back(
        {"binary PLY list longer than the file", Format::Ply, list, "cut short or malformed"});
  }
  v.push_back({"PLY vertices larger than the memory", Format::Ply, BinaryPly(false),
               "not enough memory", 40});
  v.push_back({"OFF without its counts", Format::Off, "OFF\nx\n", "counts expected"});
  v.push_back({"OFF counts beyond the file", Format::Off, "OFF\n4000000000 1 0\n",
               "more than the file holds"});
  v.push_back({"OFF face naming a vertex past the end", Format::Off,
               "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 5\n", "names vertex 5 of 3"});
  v.push_back({"OFF face with fewer indices than it says", Format::Off,
               "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n", "4 vertex numbers expected"});
  v.push_back({"glTF that is not JSON", Format::Gltf, "{\"asset\":", "its text is not valid JSON"});
  // The count is raised to 4 while the buffer still holds data for three.
  v.push_back(
      {"glTF accessor past its view", Format::Gltf, TriangleGltf("", 4), "run past their view"});
  // Following such a node's children would never end, so the reader has to refuse it before it
  // walks the tree.
  v.push_back({"glTF node that is its own child", Format::Gltf, TriangleGltf(R"(,"children":[0])"),
               "more than one parent"});
  v.push_back({"glTF child past the nodes", Format::Gltf, TriangleGltf(R"(,"children":[7])"),
               "names node 7"});
  v.push_back({"glTF buffer file that cannot be read", Format::Gltf,
               TriangleGltf("", 3, "gone.bin"), "gone.bin"});
  {
    // A GLB starts with a 12-byte header and an 8-byte chunk header, so 40 bytes end inside the
    // JSON chunk.
    std::string glb = TriangleGlb();
    v.push_back({"GLB cut short", Format::Glb, glb.substr(0, 40), ""});
  }
  // The first four bytes are the right ones for a ZIP entry, so a look at the start of the file is
  // not enough to refuse it.
  v.push_back({"3MF that is not a ZIP", Format::ThreeMf, "PK\x03\x04 not really",
               "no readable ZIP directory"});
  v.push_back({"3MF larger than the memory", Format::ThreeMf, TriangleThreeMf(),
               "not enough memory", 1000});
  return v;
}

TEST(MeshReadBadInput, EachFailsWithItsMessage) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.what);
    const auto r = ReadAs(c);
    // A fatal check is needed here, since the lines below ask for an error that a successful
    // result does not have. The cases after it are then not run.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    EXPECT_FALSE(r.error().empty());
  }
}

// --- Files ---------------------------------------------------------------------------------

class MeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = orvel::fakes::FreshTestFolder("orvel_mesh_read_"); }
  // Removing the folder deletes a symbolic link itself and does not follow it, so the link to
  // /dev/zero made in one test leaves the device alone.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary and is closed at the end of this statement, so the bytes are in
    // the file before the path is returned. Binary mode keeps line ends as they are given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(MeshFileTest, FormatByExtensionInAnyCase) {
  EXPECT_EQ(MeshFormatOf("a.STL"), MeshFormat::Stl);
  EXPECT_EQ(MeshFormatOf("a.Obj"), MeshFormat::Obj);
  EXPECT_EQ(MeshFormatOf("a.b.ply"), MeshFormat::Ply);
  EXPECT_EQ(MeshFormatOf("x.OFF"), MeshFormat::Off);
  EXPECT_EQ(MeshFormatOf("x.gltf"), MeshFormat::Gltf);
  EXPECT_EQ(MeshFormatOf("x.GLB"), MeshFormat::Glb);
  EXPECT_EQ(MeshFormatOf("x.3MF"), MeshFormat::ThreeMf);
  // The extension has to follow a dot, be the last one and match in full: "stl" has no dot,
  // ".stl.bak" ends in another extension and "model.st" is cut short.
  for (const char* other : {"model.txt", "model", "stl", ".stl.bak", "model.st"})
    EXPECT_FALSE(MeshFormatOf(other)) << other;
}

TEST_F(MeshFileTest, BinaryStlIsReadInPiecesWithTheFileNameAsName) {
  // The file is 84 + 50 * 40000 = 2000084 bytes long. Each triangle is shifted by its number, so a
  // piece that is lost, repeated or misaligned shows in the positions.
  std::vector<Tri> many;
  for (int i = 0; i < 40000; ++i)  // more than one piece
    many.push_back({{0, 0, 1}, {{float(i), 0, 0}, {float(i) + 1, 0, 0}, {float(i), 1, 0}}});
  auto r = ReadMeshFile(Write("Many.STL", BinaryStl(many)));
  ASSERT_TRUE(r) << r.error();
  const MeshObject& o = r.value().objects[0];
  EXPECT_EQ(o.name, "Many");
  ASSERT_EQ(o.positions.size(), 120000u);
  // This is the second corner of the last triangle, at x = 39999 + 1.
  ExpectNear(o.positions[3 * 39999 + 1], {40000, 0, 0});
}

TEST_F(MeshFileTest, AnObjIsReadInPiecesAsItsBytesAreWhole) {
  // Over 12 MB with CR LF line ends, a comment line longer than a piece, and faces that
  // name vertices given pieces before them.
  std::string obj = "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n";
  // The comment takes 5 MiB, so a single line has to be carried over from one piece to the next.
  obj += "# " + std::string(5 << 20, 'x') + "\r\n";
  int faces = 0;
  while (obj.size() < (std::size_t(12) << 20)) {
    // The numbers 1 2 3 reach back to the start of the file and -1 means the vertex just above.
    // Both need a vertex count that runs on through the pieces. Each quad becomes two triangles,
    // the 6 indices per face checked below.
    obj += "v 1 1 0.5\r\nf 1 2 3 -1\r\n";
    ++faces;
  }
  const fs::path file = Write("big.obj", obj);
  // The same bytes read in one go serve as the reference for the reading in pieces.
  auto whole = ReadObj(obj);
  auto pieces = ReadMeshFile(file);
  ASSERT_TRUE(whole) << whole.error();
  ASSERT_TRUE(pieces) << pieces.error();
  const MeshObject &a = whole.value().objects[0], &b = pieces.value().objects[0];
  EXPECT_EQ(b.indices.size(), std::size_t(faces) * 6);
  EXPECT_EQ(a.indices, b.indices);
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) ExpectNear(b.positions[i], a.positions[i]);
  // A fault in a later piece is told at its line of the whole file.
  const int lines = 4 + 2 * faces;
  // The good text has three vertex lines, the comment and two lines per face, so this bad line is
  // number 4 + 2 * faces + 1.
  obj += "f 1 2 x\r\n";
  auto bad = ReadMeshFile(Write("bad.obj", obj));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("line " + std::to_string(lines + 1) + ":"), std::string::npos)
      << bad.error();
}

TEST_F(MeshFileTest, SideFilesBesideTheFile) {
  // The library has to be in the folder before the OBJ is read, because ReadMeshFile looks up side
  // files by itself and no callback is passed.
  Write("parts.mtl", "newmtl green\nKd 0 1 0\n");
  auto r = ReadMeshFile(Write("part.obj",
                              "mtllib parts.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                              "usemtl green\nf 1 2 3\n"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().objects[0].colour, (Rgb8{0, 255, 0}));
  Write("tri.bin", TriangleBuffer());
  auto g = ReadMeshFile(Write("tri.gltf", TriangleGltf("", 3, "tri.bin")));
  ASSERT_TRUE(g) << g.error();
  EXPECT_EQ(g.value().objects[0].positions.size(), 3u);
}

TEST_F(MeshFileTest, OnlyRegularFilesAreRead) {
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // so here, so a reader without a check would hang and not fail.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.stl").c_str(), 0600), 0);
  // The link leads to a device that never runs out of bytes, so the target has to be judged and
  // not the link, and reading until the end would not stop.
  fs::create_symlink("/dev/zero", dir_ / "zero.ply");
  fs::create_directory(dir_ / "folder.obj");
  // A side file that is a FIFO is not waited on either.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.bin").c_str(), 0600), 0);
  Write("piped.gltf", TriangleGltf("", 3, "pipe.bin"));
  for (const char* name : {"pipe.stl", "zero.ply", "folder.obj", "piped.gltf", "missing.off"}) {
    SCOPED_TRACE(name);
    auto r = ReadMeshFile(dir_ / name);
    ASSERT_FALSE(r);
    // The message must name the file that was asked for, also when the fault lies in its side
    // file, as with piped.gltf.
    EXPECT_NE(r.error().find(name), std::string::npos) << r.error();
  }
  EXPECT_NE(ReadMeshFile(dir_ / "pipe.stl").error().find("not a regular file"), std::string::npos);
  EXPECT_NE(ReadMeshFile(dir_ / "folder.obj").error().find("folder"), std::string::npos);
}

TEST_F(MeshFileTest, HugeCountsAreRefusedBeforeAllocating) {
  // 2^32 - 1 triangles in a file that really is that long would need some 360 GB; a
  // sparse file of the right size claims them.
  const fs::path p = Write("huge.stl", BinaryStl({}));
  // The 64-bit type matters for the size worked out below: 84 + 50 * 4294967295 is far beyond 32
  // bits.
  const uint64_t count = 0xFFFFFFFFu;
  {
    // Opening for both reading and writing keeps the existing header, where writing alone would
    // empty the file. The block closes the stream, so the count is written out before the file is
    // resized and read.
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(80);
    for (int i = 0; i < 4; ++i) f.put(char(count >> (8 * i)));
  }
  // The size must match the count exactly, or the file would be refused as not being a binary STL
  // before the memory check is reached.
  fs::resize_file(p, 84 + 50 * count);
  // The reading budget would refuse the file's size first; without it the memory check
  // refuses the count.
  auto r = ReadMeshFile(
      p, ReadLimits{.memory = uint64_t(1) << 34, .bytes = UINT64_MAX, .triangles = UINT64_MAX});
  // The memory allowed is 16 GiB, far below the need, so the refusal must come from working out
  // the size and not from a failed allocation.
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("not enough memory for 4294967295 triangles"), std::string::npos)
      << r.error();
}

}  // namespace
}  // namespace orvel::exchange
