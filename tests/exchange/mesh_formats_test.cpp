// The format table: each extension is found in any case, reads and writes as its row says,
// and the texts made from the table are the ones the dialog and the messages show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
  EXPECT_EQ(UnknownExportFormat(),
            "unknown format: the known extensions are .glb, .gltf, .obj, .stl, .ply, .3mf");
}

}  // namespace
}  // namespace orvel::exchange
