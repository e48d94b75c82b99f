// One frame's drawing as a list of commands, taken where the renderers meet the view: the
// calls of GLApi and the view's own camera set-up, grid, primitives, text and model draws,
// each with its arguments. Two lists compare equal when they would draw the same picture
// into the same GL state, so a frame equal to the one on screen need not be drawn again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"

namespace orvel {

class FrameList {
 public:
  enum class Op : uint8_t {
    // GLApi
    ClearColor,
    Enable,
    ShadeModel,
    Materialfv,
    Materialf,
    PushMatrix,
    PopMatrix,
    Color3d,
    Color3f,
    Rotatef,
    Scalef,
    Translated,
    DrawVertices,
    ColorMask,
    BeginOutline,
    EndOutline,
    DrawModelGroups,
    DrawMesh,
    // the view's own
    FrameStart,
    ToolTurn,
    Grid,
    SolidSphere,
    WireSphere,
    SolidCone,
    WireCone,
    SolidCube,
    WireCube,
    SolidTorus,
    WireTorus,
    SolidIcosahedron,
    WireIcosahedron,
    SolidTetrahedron,
    WireTetrahedron,
    SolidCylinder,
    WireCylinder,
    SolidBox,
    Text,
    FrameEnd,
  };

  // A model's groups as a draw names them: the same groups object, rows and generation
  // mean the same triangles.
  struct ModelRef {
    const ModelGroups* groups = nullptr;
    const ModelRow* rows = nullptr;
    uint64_t generation = 0;
    std::size_t groupCount = 0;
    int32_t lastRow = -1;
    bool operator==(const ModelRef&) const = default;
  };

  // A mesh model as a draw names it: the same scene object, object count and generation
  // mean the same triangles.
  struct MeshRef {
    const exchange::MeshScene* mesh = nullptr;
    uint64_t generation = 0;
    std::size_t objectCount = 0;
    bool operator==(const MeshRef&) const = default;
  };

  struct Command {
    Op op;
    uint32_t first = 0, count = 0;  // its numbers
    uint32_t at = 0, size = 0;      // its text, vertices or model
  };

  void Clear();
  void Add(Op op, std::initializer_list<double> numbers = {});
  void Add(Op op, const double* numbers, std::size_t count);
  // DrawVertices: the mode and the vertices are copied.
  void AddVertices(unsigned mode, const float* xyz, int32_t count);
  void AddText(std::initializer_list<double> numbers, std::string_view text);
  void AddModel(const ModelGroups& groups, uint64_t generation);
  void AddMesh(const exchange::MeshScene& mesh, uint64_t generation);

  const std::vector<Command>& Commands() const { return commands_; }
  const double* Numbers(const Command& c) const { return numbers_.data() + c.first; }
  std::string_view Text(const Command& c) const {
    return std::string_view(text_).substr(c.at, c.size);
  }
  const float* Vertices(const Command& c) const { return vertices_.data() + c.at; }
  const ModelRef& Model(const Command& c) const { return models_[c.at]; }
  const MeshRef& Mesh(const Command& c) const { return meshes_[c.at]; }

  // Same commands with the same arguments, bit for bit.
  bool operator==(const FrameList& other) const;

 private:
  std::vector<Command> commands_;
  std::vector<double> numbers_;
  std::vector<float> vertices_;
  std::string text_;
  std::vector<ModelRef> models_;
  std::vector<MeshRef> meshes_;
};

// While one of these lives, the calls made through RealGL() are added to `list` instead
// of going to GL (a null list sends them to GL at once); the previous target comes back
// when it ends.
class FrameRecording {
 public:
  explicit FrameRecording(FrameList* list);
  ~FrameRecording();
  FrameRecording(const FrameRecording&) = delete;
  FrameRecording& operator=(const FrameRecording&) = delete;

 private:
  FrameList* previous_;
};

}  // namespace orvel
