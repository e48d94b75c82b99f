// Meshes as files exchange them: named, coloured, indexed triangles in scene coordinates.
// The exporters write these and the importers read them; both stay free of GL and Qt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/Units.h"

namespace orvel::exchange {

using Vec3 = std::array<float, 3>;

struct Rgb8 {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Rgb8&) const = default;
};

// One object of a scene, or one mesh of a file, with every transform already applied.
// Triangles are counter-clockwise seen from outside; `normals` and `colours`, when not
// empty, hold one entry per position.
struct MeshObject {
  std::string name;  // UTF-8, as the editor's lists name the object ("Сфера 0")
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Rgb8> colours;      // per vertex; empty means the object's `colour`
  std::vector<uint32_t> indices;  // three per triangle
  Rgb8 colour;
  bool hasColour = false;  // false: the file gave none (drawn white, written uncoloured)
};

struct MeshScene {
  std::vector<MeshObject> objects;
  // The unit the file states for its numbers (a 3MF's `unit`); none where it states none.
  std::optional<LengthUnit> unit;
  // What the reader took in a way the file did not quite say ("line 3: ... taken as a
  // comment"), for the programs to show beside a successful load.
  std::vector<std::string> warnings;
};

}  // namespace orvel::exchange
