// What a frame draws: the GL state the renderers set up, the matrix and colour calls, the
// view's primitives, its 3D text, the imported model and mesh. The renderers and the
// scene tables draw only into a canvas; the view hands out the one of its frames, and
// other canvases turn the same drawing into meshes or a log.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"

namespace orvel {

class Canvas {
 public:
  virtual ~Canvas() = default;

  // GL state, as the fixed-function calls of the same names.
  virtual void ClearColor(float r, float g, float b, float a) = 0;
  virtual void Enable(unsigned cap) = 0;
  virtual void ShadeModel(unsigned mode) = 0;
  virtual void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& params) = 0;
  virtual void Materialf(unsigned face, unsigned pname, float param) = 0;
  // glColorMask with all four components on or off: off draws depth only.
  virtual void ColorMask(bool on) = 0;
  // What is drawn between these two is drawn as its outline in the colour (r, g, b).
  virtual void BeginOutline(float r, float g, float b) = 0;
  virtual void EndOutline() = 0;

  // The matrix and the colour.
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void Rotatef(float angle, float x, float y, float z) = 0;
  virtual void Scalef(float x, float y, float z) = 0;
  virtual void Translated(double x, double y, double z) = 0;
  virtual void Color3d(double r, double g, double b) = 0;
  virtual void Color3f(float r, float g, float b) = 0;

  // Primitives about the origin of the current matrix, in the current colour.
  virtual void SolidSphere(double radius, int32_t slices, int32_t stacks) = 0;
  virtual void WireSphere(double radius, int32_t slices, int32_t stacks) = 0;
  virtual void SolidCone(double base, double height, int32_t slices, int32_t stacks) = 0;
  virtual void WireCone(double base, double height, int32_t slices, int32_t stacks) = 0;
  virtual void SolidCube(double edge) = 0;
  virtual void WireCube(double edge) = 0;
  virtual void SolidTorus(double inner, double outer, int32_t sides, int32_t rings) = 0;
  virtual void WireTorus(double inner, double outer, int32_t sides, int32_t rings) = 0;
  virtual void SolidIcosahedron(float size = 1.0f) = 0;
  virtual void WireIcosahedron(float size = 1.0f) = 0;
  virtual void SolidTetrahedron(float size = 1.0f) = 0;
  virtual void WireTetrahedron(float size = 1.0f) = 0;
  virtual void SolidCylinder(float base, float top, float height, int32_t& slices,
                             int32_t& stacks) = 0;
  virtual void WireCylinder(float base, float top, float height, int32_t& slices,
                            int32_t& stacks) = 0;
  virtual void SolidBox(float width, float height, float depth) = 0;

  // `text` (UTF-8) in the outline font `font` at (x, y, z), glyphs `size` high, in the
  // packed RGB `colour`, lit like the scene.
  virtual void DrawText3D(int32_t font, const std::string& text, float x, float y, float z,
                          double size, int32_t colour) = 0;

  // A model's groups in order, each in its colour, the trailing colour, if any, made
  // current at the end. `generation` names the groups' content: the same generation means
  // the same groups, so a canvas may keep what it made of them from one frame to the next.
  virtual void DrawModelGroups(const ModelGroups& groups, uint64_t generation) = 0;
  // A mesh model's triangles, lit by their normals, each vertex in its colour (the
  // object's where it has none per vertex, white where it has none at all), back faces
  // culled; `generation` names the mesh as for DrawModelGroups.
  virtual void DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) = 0;
};

}  // namespace orvel
