// The format table: each extension is found in any case, reads and writes as its row says,
// and the texts made from the table are the ones the dialog and the messages show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "exchange/FormatRules.h"
#include "exchange/MeshWrite.h"

namespace orvel::exchange {
namespace {

TEST(MeshFormats, EachRowIsFoundByItsExtensionInAnyCase) {
  for (const FormatRule& rule : FormatRules()) {
    std::string upper(rule.extension);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    for (const std::string& name : {"a" + std::string(rule.extension), "b.c" + upper}) {
      EXPECT_EQ(MeshFormatOf(name), rule.format) << name;
      EXPECT_EQ(ExportFormatOf(name), rule.written ? std::optional(rule.format) : std::nullopt)
          << name;
    }
    EXPECT_EQ(rule.written, *rule.filterLabel != '\0') << rule.extension;
  }
  for (const char* other : {"a", "a.", ".stl", "a.stl.bak", "a.3dx", "stl"})
    EXPECT_EQ(MeshFormatOf(other), std::nullopt) << other;
}

TEST(MeshFormats, TheDialogsFilterAndTheMessagesListComeFromTheTable) {
  EXPECT_EQ(ExportFilter(),
            "glTF (*.glb *.gltf)|*.glb;*.gltf|"
            "OBJ с материалами (*.obj)|*.obj|"
            "STL для 3D-печати (*.stl)|*.stl|"
            "PLY с цветами вершин (*.ply)|*.ply|"
            "3MF для 3D-печати (*.3mf)|*.3mf");
  EXPECT_EQ(ExportExtensions(), ".glb, .gltf, .obj, .stl, .ply, .3mf");
  const Status unknown = WriteMeshFiles(MeshScene{}, "scene.off");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.fault().kind, FaultKind::kUnknownExportFormat);
  EXPECT_EQ(unknown.error(),
            "unknown format: the known extensions are .glb, .gltf, .obj, .stl, .ply, .3mf");
}

std::string DistFile(const std::string& name) {
  std::ifstream in(std::string(ORVEL_SOURCE_DIR "/dist/") + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr const char kSceneType[] = "application/x-orvel-scene";

TEST(MeshFormats, TheThumbnailerServesTheScenesAndEveryTypeOfTheTable) {
  // The entry is a data file the package installs as it is; it lists what the table lists.
  const std::string entry = DistFile("orvel.thumbnailer");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(entry, m, std::regex("\\nMimeType=([^\\n]*)\\n")));
  std::multiset<std::string> listed;
  std::stringstream types(m[1].str());
  for (std::string t; std::getline(types, t, ';');)
    if (!t.empty()) listed.insert(t);
  std::multiset<std::string> expected{kSceneType};
  for (const FormatRule& rule : FormatRules())
    for (const std::string& t : MimeTypesOf(rule)) expected.insert(t);
  EXPECT_EQ(listed, expected);
}

TEST(MeshFormats, TheTypesThePackageAddsAreTheTablesForTheirExtension) {
  // Each mesh type the package declares names its format's extension, and is the format's
  // own type in the table.
  const std::string xml = DistFile("orvel-mime.xml");
  const std::regex type("<mime-type type=\"([^\"]+)\">([\\s\\S]*?)</mime-type>");
  const std::regex glob("<glob pattern=\"\\*(\\.[^\"]+)\"/>");
  int meshTypes = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), type); it != std::sregex_iterator();
       ++it) {
    const std::string name = (*it)[1].str(), body = (*it)[2].str();
    std::smatch g;
    ASSERT_TRUE(std::regex_search(body, g, glob)) << name;
    if (name == kSceneType) {
      EXPECT_EQ(g[1].str(), ".3dx");
      continue;
    }
    ++meshTypes;
    const auto format = MeshFormatOf("a" + g[1].str());
    ASSERT_TRUE(format) << name;
    EXPECT_EQ(MimeTypesOf(RuleOf(*format)).front(), name);
  }
  EXPECT_GT(meshTypes, 0);
}

TEST(MeshFormats, MimeTypesAreSplitAtTheirSemicolons) {
  EXPECT_EQ(MimeTypesOf(RuleOf(MeshFormat::ThreeMf)),
            (std::vector<std::string>{"model/3mf", "application/vnd.ms-3mfdocument"}));
  EXPECT_EQ(MimeTypesOf(RuleOf(MeshFormat::Off)), (std::vector<std::string>{"model/x-off"}));
  for (const FormatRule& rule : FormatRules()) EXPECT_FALSE(MimeTypesOf(rule).empty());
}

}  // namespace
}  // namespace orvel::exchange
