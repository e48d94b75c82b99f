// orvel-scene export run as a program: formats by extension, the refusals, the axes, and
// glTF files that the Khronos validator passes without an error or a warning.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scene/SceneFile.h"
#include "tests/exchange/ExportScenes.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Drives the exporter through the shell and judges it by exit code, captured output and the files
// it leaves. Each test starts with a fresh folder and a scene of every kind of object; command
// lines are put together, run, and reported back as an Outcome. Some tests read the written bytes
// themselves, others hand them to a glTF validator or to admesh. The shell splits commands into
// words, so paths must go through Quote before they reach Tool or Run.
std::string Quote(const std::string& s) {
  std::string q = "'";
  // Inside single quotes the shell takes everything literally except the quote itself, so a quote
  // closes the string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int exit = -1;
  std::string out, err;
};

// Every kind twice: as placed, and mirrored and turned; a text among them.
SceneRecord EveryKind() {
  SceneRecord s;
  int n = 0;
  for (int32_t kind : testing::kAllKinds) {
    testing::PutObject(s, kind, 0, {.x = float(n) * 2 - 8});
    // The negative x scale mirrors the object, which reverses the winding of its triangles, so the
    // writers meet that case for every kind too. Over the nine kinds z runs from -4 to 4.
    testing::PutObject(
        s, kind, 1, {.y = 3, .z = float(n) - 4, .sx = -1, .angle = 40, .ax = 1, .ay = 0, .az = 1});
    ++n;
  }
  return s;
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvel::fakes::FreshTestFolder("orvel-export-test-");
    ASSERT_TRUE(WriteSceneFile(P("every.3dx"), EveryKind()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path P(const std::string& name) const { return dir_ / name; }

  Outcome Run(const std::string& command) const {
    // Both captures lie directly in the test folder, outside its disk subfolder, so the error text
    // does not compete for space on the small disk.
    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    const std::string cmd = command + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    Outcome r;
    // system() returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which matches none of the expected codes.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  Outcome Tool(const std::string& args) const {
    return Run(Quote(ORVEL_SCENE_EXE) + " export " + args);
  }

  fs::path dir_;
};

TEST_F(ExportCommand, WritesEveryFormatByItsExtension) {
  for (const char* name : {"s.glb", "s.GLTF", "s.obj", "s.stl", "s.Ply", "s.3mf"}) {
    const Outcome r = Tool(Quote(P("every.3dx")) + " " + Quote(P(name)));
    EXPECT_EQ(r.exit, 0) << name << ": " << r.err;
    EXPECT_GT(fs::file_size(P(name)), 1000u) << name;
  }
  EXPECT_TRUE(fs::exists(P("s.mtl")));
  const std::string obj = ReadAll(P("s.obj"));
  EXPECT_NE(obj.find("mtllib s.mtl\n"), std::string::npos);
  EXPECT_NE(obj.find("o Текст_1\n"), std::string::npos);
  EXPECT_EQ(ReadAll(P("s.glb")).substr(0, 4), "glTF");
  EXPECT_EQ(ReadAll(P("s.Ply")).substr(0, 36), "ply\nformat binary_little_endian 1.0\n");
}

// The exit code tells the kind of refusal: 2 for the arguments, including a scale that takes
// coordinates out of range, 1 for a scene or model that cannot be read or has no surface, 3 for a
// target that cannot be written. Rows share target names, so the checks after the loop cover many
// of them at once.
TEST_F(ExportCommand, RefusesWhatItCannotDoWithoutWriting) {
  const struct {
    std::string args;
    int exit;
    const char* message;
  } cases[] = {
      {Quote(P("every.3dx")) + " " + Quote(P("s.off")), 2, ".glb, .gltf, .obj, .stl, .ply, .3mf"},
      {Quote(P("every.3dx")) + " " + Quote(P("s")), 2, "unknown format"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 0", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale -2", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1x", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --up x", 2, "--up"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --unit km", 2,
       "--unit needs mm, cm, m or in"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --model-up w", 2, "--model-up"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1e40", 2,
       "beyond the largest number"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1e-40", 2,
       "below the smallest number"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.glb")) + " --scale 1e300", 2, "beyond"},
      {Quote(P("empty.3dx")) + " " + Quote(P("s.stl")), 1, "no surface to write"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --frobnicate", 2, "unknown option"},
      {Quote(P("every.3dx")), 2, "two arguments"},
      {Quote(P("missing.3dx")) + " " + Quote(P("s.stl")), 1, "cannot read scene"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --model " + Quote(P("none.stl")), 1,
       "cannot load model"},
      {Quote(P("every.3dx")) + " " + Quote(P("no/such/dir/s.stl")), 3, "cannot write"},
  };
  // This scene can be read but holds no objects, unlike missing.3dx, which is never created.
  ASSERT_TRUE(WriteSceneFile(P("empty.3dx"), SceneRecord{}));
  for (const auto& c : cases) {
    const Outcome r = Tool(c.args);
    EXPECT_EQ(r.exit, c.exit) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(P("s.off")));
  EXPECT_FALSE(fs::exists(P("s.stl")));
  EXPECT_FALSE(fs::exists(P("s.glb")));
}

// The highest point of a binary STL along each axis.
std::array<float, 3> Top(const std::string& stl) {
  std::array<float, 3> top = {-1e30f, -1e30f, -1e30f};
  // Records start at 84, after the 80-byte header and the 4-byte count, and take 50 bytes: a
  // 12-byte normal, three corners of 12 and 2 bytes more. A cut-off last record is not read.
  for (size_t at = 84; at + 50 <= stl.size(); at += 50)
    for (int v = 0; v < 3; ++v)
      for (int k = 0; k < 3; ++k) {
        float f;
        // Floats in the file need not be aligned, hence memcpy. In the first record the y of
        // corner 1 sits at 84 + 12 + 12 + 4 = 112.
        std::memcpy(&f, stl.data() + at + 12 + 12 * v + 4 * k, 4);
        top[k] = std::max(top[k], f);
      }
  return top;
}

// OBJ and its library are one unit: on a disk that fills anywhere in their write, both are
// new (exit 0) or both are the old pair (exit 3), and nothing else is left.
TEST_F(ExportCommand, AnObjAndItsLibraryAreBothReplacedOrNeither) {
  ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P("probe.obj"))).exit, 0);
  const auto objSize = fs::file_size(P("probe.obj"));
  fakes::SmallDisk disk(P("disk"), int((objSize * 3) / 1024 + 64));
  ORVEL_NEED_SMALL_DISK(disk);
  const fs::path obj = P("disk") / "s.obj", mtl = P("disk") / "s.mtl";
  int made = 0, refused = 0;
  // Room runs from nothing to 10/8 of the OBJ's size; at 8/8 the OBJ alone would just fit, with
  // nothing left for the library.
  for (int eighth = 0; eighth <= 10; ++eighth) {
    const size_t room = objSize * eighth / 8;
    SCOPED_TRACE("room " + std::to_string(room));
    // The old pair is written afresh each round, since a successful one has replaced it, and
    // before the disk is filled, while there is still space. Each stream is a temporary that
    // closes, and so flushes, at the end of its statement.
    std::ofstream(obj) << "mtllib s.mtl\n# old\n";
    std::ofstream(mtl) << "# old library\n";
    disk.Fill(room);
    const Outcome r = Tool(Quote(P("every.3dx")) + " " + Quote(obj.string()));
    if (r.exit == 0) {
      ++made;
      EXPECT_NE(ReadAll(mtl).find("newmtl"), std::string::npos);
      std::string expected = ReadAll(P("probe.obj"));
      // The OBJ names its library after its own stem, the one difference allowed between the two
      // exports; 9 is the length of probe.mtl.
      expected.replace(expected.find("probe.mtl"), 9, "s.mtl");
      EXPECT_TRUE(ReadAll(obj) == expected);  // whole and new (too long for a diff)
    } else {
      ++refused;
      EXPECT_EQ(r.exit, 3) << r.err;
      EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
      EXPECT_EQ(ReadAll(obj), "mtllib s.mtl\n# old\n");
      EXPECT_EQ(ReadAll(mtl), "# old library\n");
    }
    // A temporary file left behind would show up as a further name. Directory order is
    // unspecified, hence the sort.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(P("disk"))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "s.mtl", "s.obj"}));
    disk.Empty();
  }
  EXPECT_GT(made, 0);
  EXPECT_GT(refused, 2);
}

// A scene unit is a centimetre unless --unit says otherwise; STL numbers are millimetres.
TEST_F(ExportCommand, StlIsZUpInMillimetresUnlessAskedAndScaleMultiplies) {
  SceneRecord s;
  testing::PutObject(s, kSphere, 0, {.y = 5});  // a sphere of radius 1.2 up at y = 5
  ASSERT_TRUE(WriteSceneFile(P("up.3dx"), s));
  // The sphere reaches y = 5 + 1.2 = 6.2 and z = 1.2. At 10 mm to the centimetre that gives 62 and
  // 12, and --scale 10 makes them 620 and 120. In inches it is 6.2 * 25.4 = 157.48 and 1.2 * 25.4
  // = 30.48.
  const struct {
    const char* options;
    int axis;     // the file's up
    float top;    // the highest point along it
    float other;  // the highest along the scene's z as the file has it
  } cases[] = {
      {"", 2, 62, 12},
      {"--up y --scale 10", 1, 620, 120},
      {"--unit mm", 2, 6.2f, 1.2f},
      {"--unit in", 2, 157.48f, 30.48f},
      {"--unit m --up y", 1, 6200, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Tool(Quote(P("up.3dx")) + " " + Quote(P("o.stl")) + " " + c.options).exit, 0);
    const auto top = Top(ReadAll(P("o.stl")));
    EXPECT_NEAR(top[c.axis], c.top, c.top * 1e-5);
    // Up is axis 1 or 2 and the scene's z takes the other, so 3 - axis finds it. The sphere is
    // centred on z = 0, so its top there is the same whichever way that axis points.
    EXPECT_NEAR(top[3 - c.axis], c.other, c.other * 1e-5);
  }
  ASSERT_EQ(Tool(Quote(P("up.3dx")) + " " + Quote(P("t.stl")) + " --ascii").exit, 0);
  EXPECT_EQ(ReadAll(P("t.stl")).rfind("solid orvel_scene\n", 0), 0u);
}

// Every variant: both containers, both axes, every unit, and a coloured model's COLOR_0.
TEST_F(ExportCommand, GltfFilesPassTheKhronosValidator) {
  std::ofstream(P("painted.ply"), std::ios::binary)
      << "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
         "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
         "element face 4\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0 255 0 0\n1 0 0 0 255 0\n0 1 0 0 0 255\n0 0 1 9 9 9\n"
         "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";
  const std::pair<const char*, const char*> variants[] = {
      {"s.glb", ""},
      {"z.gltf", "--up z --scale 0.01"},
      {"mm.glb", "--unit mm"},
      {"in.gltf", "--unit in --up z"},
      {"m.glb", "--unit m"},
      {"painted.glb", "--model painted.ply"},
      {"painted.gltf", "--model painted.ply --model-up z"},
  };
  std::string files;
  for (const auto& [name, options] : variants) {
    // The bare name in the options stands for the full path, known only at run time; 11 is its
    // length.
    std::string args = options;
    const auto model = args.find("painted.ply");
    if (model != std::string::npos) args.replace(model, 11, Quote(P("painted.ply")));
    ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P(name)) + " " + args).exit, 0) << name;
    // The names differ by variant, so all seven files still exist when the validator takes them in
    // one run.
    files += " " + Quote(P(name));
  }
  EXPECT_NE(ReadAll(P("painted.gltf")).find("COLOR_0"), std::string::npos);
  ASSERT_TRUE(fs::exists(fs::path(ORVEL_GLTF_VALIDATOR) / "package.json"))
      << "scripts/setup.sh installs the validator into " << ORVEL_GLTF_VALIDATOR;
  const Outcome r =
      Run("node " + Quote(ORVEL_VALIDATE_SCRIPT) + " " + Quote(ORVEL_GLTF_VALIDATOR) + files);
  EXPECT_EQ(r.exit, 0) << r.out << r.err;
  for (const auto& [name, options] : variants)
    EXPECT_NE(r.out.find(std::string(name) + ": 0 errors, 0 warnings"), std::string::npos)
        << name << "\n"
        << r.out;
}

// admesh, a strict STL reader (one solid a file), finds every exported solid closed and
// outward, text and binary alike: no facet without its neighbours, none to fix or remove.
TEST_F(ExportCommand, AdmeshFindsTheStlSolidsClosed) {
  ASSERT_EQ(Run("command -v admesh").exit, 0) << "scripts/setup.sh installs admesh";
  SceneRecord s;
  int n = 0;
  // The objects are 4 apart along x, where EveryKind uses 2, to keep the solids separate for the
  // part count below.
  for (int32_t kind : testing::kAllKinds) testing::PutObject(s, kind, 0, {.x = float(n++) * 4});
  ASSERT_TRUE(WriteSceneFile(P("apart.3dx"), s));
  for (const char* options : {"", "--ascii"}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(Tool(Quote(P("apart.3dx")) + " " + Quote(P("a.stl")) + " " + options).exit, 0);
    const Outcome r = Run("admesh " + Quote(P("a.stl")));
    ASSERT_EQ(r.exit, 0) << r.out << r.err;
    for (const char* zero : {"Edges fixed", "Facets removed", "Facets added", "Facets reversed",
                             "Backwards edges", "Degenerate facets", "Total disconnected facets"}) {
      // A missing label fails the test, so a change in admesh's wording cannot silently skip a
      // check. The number is read after the next colon.
      const auto at = r.out.find(zero);
      ASSERT_NE(at, std::string::npos) << zero << "\n" << r.out;
      const auto colon = r.out.find(':', at);
      EXPECT_EQ(std::stoi(r.out.substr(colon + 1)), 0) << zero << "\n" << r.out;
    }
    const auto parts = r.out.find("Number of parts");
    ASSERT_NE(parts, std::string::npos) << r.out;
    // One part an object at least (a text's letters are parts of their own).
    EXPECT_GE(std::stoi(r.out.substr(r.out.find(':', parts) + 1)), 9) << r.out;
    const auto volume = r.out.find("Volume   :");
    ASSERT_NE(volume, std::string::npos) << r.out;
    // The label with its colon is 10 characters long, so the number follows at volume + 10.
    EXPECT_GT(std::stod(r.out.substr(volume + 10)), 0) << r.out;
  }
}

// Backs up the validator test: if the script exited with 0 whatever it read, that test would prove
// nothing, and this one would fail.
TEST_F(ExportCommand, TheValidatorCheckFailsOnAFaultyFile) {
  ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P("s.gltf"))).exit, 0);
  std::string text = ReadAll(P("s.gltf"));
  const size_t at = text.find("\"metallicFactor\"");
  ASSERT_NE(at, std::string::npos);
  // The new members go before an existing one and end in a comma, so the text is still JSON and
  // only its content is at fault: glTF allows a metallicFactor from 0 to 1.
  text.insert(at, "\"metallicFactor\": 7, \"x\": 0, ");
  std::ofstream(P("bad.gltf"), std::ios::binary) << text;
  const Outcome r = Run("node " + Quote(ORVEL_VALIDATE_SCRIPT) + " " + Quote(ORVEL_GLTF_VALIDATOR) +
                        " " + Quote(P("bad.gltf")));
  EXPECT_EQ(r.exit, 1) << r.out << r.err;
}

}  // namespace
}  // namespace orvel
