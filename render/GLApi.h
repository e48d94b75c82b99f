// The fixed-function GL calls a view's canvas sends on, behind an interface so that tests
// can count or replace them. SystemGL forwards each call to the system GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"
#include "render/VertexRuns.h"

namespace orvel {

class GLApi {
 public:
  virtual ~GLApi() = default;
  virtual void ClearColor(float r, float g, float b, float a) = 0;
  virtual void Enable(unsigned cap) = 0;
  virtual void ShadeModel(unsigned mode) = 0;
  virtual void Materialfv(unsigned face, unsigned pname, const std::array<float, 4>& params) = 0;
  virtual void Materialf(unsigned face, unsigned pname, float param) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void Color3d(double r, double g, double b) = 0;
  virtual void Color3f(float r, float g, float b) = 0;
  virtual void Rotatef(float angle, float x, float y, float z) = 0;
  virtual void Scalef(float x, float y, float z) = 0;
  virtual void Translated(double x, double y, double z) = 0;
  // One primitive of `count` vertices (x, y, z each) in the current colour, as
  // glBegin(mode), glVertex3f for each, glEnd() would draw it.
  virtual void DrawVertices(unsigned mode, const float* xyz, int32_t count) = 0;
  // glColorMask with all four components on or off: off draws depth only.
  virtual void ColorMask(bool on) = 0;
  // What is drawn between these two is drawn as its outline in the colour (r, g, b): the
  // edges of its faces as thick unlit lines, pushed back so they show only where they
  // stand out of the object's own surface; lines are drawn thick and unlit.
  virtual void BeginOutline(float r, float g, float b) = 0;
  virtual void EndOutline() = 0;
  // A model's groups in order, each drawn as Color3f(its colour) then DrawVertices(its
  // vertices) would draw it, and the trailing colour, if any, made current at the end;
  // this default does exactly that. `generation` names the
  // groups' content: the same generation means the same groups, so an implementation may
  // keep what it made of them (GL buffers) from one frame to the next.
  virtual void DrawModelGroups(const ModelGroups& groups, uint64_t generation) {
    (void)generation;
    SendGroupRuns(
        groups, [this](float r, float g, float b) { Color3f(r, g, b); },
        [this](unsigned m, const float* xyz, int32_t n) { DrawVertices(m, xyz, n); });
  }
  // A mesh model's triangles, lit by their normals, each vertex in its colour (the
  // object's where it has none per vertex, white where it has none at all), back faces
  // culled. `generation` names the mesh as for DrawModelGroups. The system GL draws a
  // software GL's from the mesh's own arrays, else all objects in one indexed draw from
  // buffers made once per generation; this default, for recordings, sends each object's
  // triangles in the object's colour.
  virtual void DrawMesh(const exchange::MeshScene& mesh, uint64_t generation) {
    (void)generation;
    SendMeshRuns(
        mesh, [this](float r, float g, float b) { Color3f(r, g, b); },
        [this](unsigned m, const float* xyz, int32_t n) { DrawVertices(m, xyz, n); });
  }
};

// The system GL itself; calls must come with a context current.
GLApi& DirectGL();

}  // namespace orvel
