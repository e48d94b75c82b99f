// The benchmarks' scene as plain objects, and the same objects drawn the way a program
// that keeps its geometry in GL buffers draws them: what the renderer's frames are
// measured against.
#pragma once

// Include this before any other GL header, or define GL_GLEXT_PROTOTYPES first.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "mesh/Geometry.h"
#include "render/OutlineFont.h"
#include "render/Primitives.h"
#include "render/ViewSetUp.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"

namespace orvel::bench {

// One object as the bare loop draws it: the transform, the colour and the primitive.
struct Item {
  int kind;  // ShapeKind
  float angle, ax, ay, az, sx, sy, sz;
  double x, y, z, red, green, blue;
  bool wire;
  float a, b, c;
  int32_t sides, rings, textColour;
  std::string text;
};

template <class Table>
void Collect(const Table& t, int kind, std::vector<Item>& out) {
  for (int i = 0; i < kDrawnSlots && InUse(t, i); ++i) {
    Item it{};
    it.kind = kind;
    it.angle = t.Angle[i], it.ax = t.AxisX[i], it.ay = t.AxisY[i], it.az = t.AxisZ[i];
    it.sx = t.ScaleX[i], it.sy = t.ScaleY[i], it.sz = t.ScaleZ[i];
    it.x = t.X[i], it.y = t.Y[i], it.z = t.Z[i];
    if constexpr (requires { t.Red; })
      it.red = t.Red[i], it.green = t.Green[i], it.blue = t.Blue[i];
    it.wire = t.Wire[i] != 0;
    if constexpr (requires { t.Radius; }) it.a = t.Radius[i];
    if constexpr (requires { t.BaseRadius; }) it.a = t.BaseRadius[i];
    if constexpr (requires { t.TopRadius; }) it.b = t.TopRadius[i];
    if constexpr (requires { t.Size; }) it.a = t.Size[i];
    if constexpr (requires { t.Width; }) it.a = t.Width[i], it.c = t.Depth[i];
    if constexpr (requires { t.Height; }) (kind == 5 ? it.c : it.b) = t.Height[i];
    if constexpr (requires { t.InnerRadius; }) {
      it.a = t.InnerRadius[i], it.b = t.OuterRadius[i];
      it.sides = int32_t(t.Sides[i] + 0.5f), it.rings = t.Rings[i];
    }
    if constexpr (requires { t.Text; }) it.text = t.Text[i], it.textColour = t.TextColor[i];
    out.push_back(it);
  }
}

// The tables in the frame's order.
inline std::vector<Item> CollectScene() {
  std::vector<Item> items;
  Collect(Scene.TextTable, 8, items);
  Collect(Scene.SphereTable, 1, items);
  Collect(Scene.IcosahedronTable, 6, items);
  Collect(Scene.TetrahedronTable, 7, items);
  Collect(Scene.ConeTable, 2, items);
  Collect(Scene.BoxTable, 4, items);
  Collect(Scene.TorusTable, 9, items);
  Collect(Scene.CubeTable, 3, items);
  Collect(Scene.CylinderTable, 5, items);
  return items;
}

// Pushes the matrix and places `it` as the scene tables do: colour, turn, scale, place.
inline void PlaceItem(const Item& it) {
  glPushMatrix();
  if (it.kind != 8) glColor3d(it.red, it.green, it.blue);
  glRotatef(it.angle, it.ax, it.ay, it.az);
  glScalef(it.sx, it.sy, it.sz);
  glTranslated(it.x, it.y, it.z);
}

// The same objects drawn as a program that keeps its geometry in GL draws them: every
// solid's triangles and normals and every wire's lines made once into one GL buffer and
// drawn with one glDrawArrays each; GLU's wire quadrics and each text (its glyphs with the
// state a text is drawn in) recorded once as a display list. No renderer, tables or command
// list. What comes before the objects (camera, grid, light) is the caller's.
class BufferedScene {
 public:
  // Makes the buffers and lists in the current context.
  explicit BufferedScene(const std::vector<Item>& items) : items_(items) {
    std::vector<float> data;  // position and normal of each vertex
    const auto add = [&](unsigned mode, const std::vector<geometry::Vec3>& positions,
                         const std::vector<geometry::Vec3>* normals, Piece& p) {
      p.mode = mode, p.first = GLint(data.size() / 6), p.count = GLsizei(positions.size());
      for (std::size_t i = 0; i < positions.size(); ++i) {
        data.insert(data.end(), positions[i].begin(), positions[i].end());
        const geometry::Vec3 n = normals ? (*normals)[i] : geometry::Vec3{0, 0, 1};
        data.insert(data.end(), n.begin(), n.end());
      }
      if (normals && !normals->empty()) p.last = normals->back(), p.setsNormal = true;
    };
    const std::string face = font::FaceFileFor(kTextFace, "Орвел 1");
    FTExtrudeFont glyphs(face.c_str());
    glyphs.Depth(kTextDepth * 72);
    glyphs.FaceSize(72);
    glyphs.UseDisplayList(false);
    for (const Item& it : items) {
      Piece p;
      const auto mesh = [&](const geometry::Mesh& m) {
        add(GL_TRIANGLES, m.positions, &m.normals, p);
      };
      const auto edges = [&](const geometry::Edges& e) { add(GL_LINES, e.points, &e.normals, p); };
      const auto list = [&](auto&& draw) {
        p.list = glGenLists(1);
        glNewList(p.list, GL_COMPILE);
        draw();
        glEndList();
      };
      switch (it.kind) {
        case 1:
          if (it.wire)
            list([&] { prims::DrawQuadric(draw::WireSphere{{it.a, 16, 16}}.Form()); });
          else
            mesh(geometry::Sphere(it.a, 16, 16));
          break;
        case 2:
          if (it.wire)
            list([&] { prims::DrawQuadric(draw::WireCone{{it.a, it.b, 16, 16}}.Form()); });
          else
            mesh(geometry::Cone(it.a, it.b, 16, 16));
          break;
        case 3: it.wire ? edges(geometry::CubeEdges(it.a)) : mesh(geometry::Cube(it.a)); break;
        case 4: mesh(geometry::Box(it.a, it.b, it.c)); break;
        case 5:
          if (it.wire)
            list([&] {
              prims::DrawQuadric(draw::WireCylinder{{it.a, it.b, it.c, 16, 16}}.Form());
            });
          else
            mesh(geometry::Cylinder(it.a, it.b, it.c, 16, 16));
          break;
        case 6:
          it.wire ? edges(geometry::IcosahedronEdges(1)) : mesh(geometry::Icosahedron(1));
          break;
        case 7:
          it.wire ? edges(geometry::TetrahedronEdges(1)) : mesh(geometry::Tetrahedron(1));
          break;
        case 8: {
          const float x = float(it.x), s = it.b / 72.0f;
          list([&] {
            glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
            glPushMatrix();
            glTranslatef(x, x, x);
            glScalef(s, s, s);
            glEnable(GL_NORMALIZE);
            glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
            glColor3ub(GLubyte(it.textColour & 255), GLubyte((it.textColour >> 8) & 255),
                       GLubyte((it.textColour >> 16) & 255));
            glNormal3f(0, 0, 1);
            glyphs.Render(it.text.c_str());
            glPopMatrix();
            glPopAttrib();
            // As the view does after a text: the colour tracked again into the material.
            glDisable(GL_COLOR_MATERIAL);
            glEnable(GL_COLOR_MATERIAL);
          });
          break;
        }
        case 9:
          if (it.wire)
            edges(geometry::TorusEdges(it.a, it.b, it.sides, it.rings));
          else
            mesh(geometry::Torus(it.a, it.b, it.sides, it.rings));
          break;
      }
      pieces_.push_back(p);
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  ~BufferedScene() {
    for (const Piece& p : pieces_)
      if (p.list) glDeleteLists(p.list, 1);
    glDeleteBuffers(1, &buffer_);
  }
  BufferedScene(const BufferedScene&) = delete;
  BufferedScene& operator=(const BufferedScene&) = delete;

  // The objects, in the current camera and GL state.
  void DrawObjects() const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableClientState(GL_VERTEX_ARRAY);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      const Item& it = items_[k];
      const Piece& p = pieces_[k];
      PlaceItem(it);
      if (p.list) {
        glCallList(p.list);
      } else if (p.setsNormal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glDrawArrays(p.mode, p.first, p.count);
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3fv(p.last.data());  // the normal a vertex-by-vertex drawing leaves
      } else {
        glDrawArrays(p.mode, p.first, p.count);
      }
      glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

 private:
  struct Piece {
    GLenum mode = GL_TRIANGLES;
    GLint first = 0;
    GLsizei count = 0;
    GLuint list = 0;  // drawn from this display list when not 0
    bool setsNormal = false;
    geometry::Vec3 last{};
  };
  std::vector<Item> items_;
  std::vector<Piece> pieces_;
  GLuint buffer_ = 0;
};

}  // namespace orvel::bench
