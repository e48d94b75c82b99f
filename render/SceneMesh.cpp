// A canvas that turns the table drawing into meshes: the matrix calls are kept as a
// matrix stack, each primitive's own mesh is put through the current matrix.
#include "render/SceneMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "mesh/Geometry.h"
#include "mesh/Matrix4.h"
#include "render/Model.h"
#include "render/OutlineFont.h"
#include "render/VertexRuns.h"
#include "scene/KindNames.h"
#include "scene/PackedRgb.h"
#include "scene/SharedState.h"

namespace orvel {
namespace {

using geometry::Vec3;
using matrix4::kIdentity;
using matrix4::Matrix;

uint8_t Channel(double c) {
  if (!(c > 0)) return 0;  // GL clamps colours to 0..1; NaN gives 0
  if (c >= 1) return 255;
  return uint8_t(std::lround(c * 255));
}

// The key of a welded corner: the same position, normal and colour bit for bit.
struct Corner {
  std::array<float, 6> pn;
  exchange::Rgb8 colour;
  bool operator==(const Corner& o) const {
    return std::memcmp(pn.data(), o.pn.data(), sizeof pn) == 0 && colour == o.colour;
  }
};
struct CornerHash {
  size_t operator()(const Corner& c) const {
    size_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(c.pn.data(), sizeof c.pn);
    mix(&c.colour, sizeof c.colour);
    return h;
  }
};

class MeshBuilder final : public Canvas {
 public:
  exchange::MeshScene scene;

  // Starts the object that the next primitive makes, drawn outside any table.
  void BeginModel() { Start(kNoKind, "Модель", true); }
  void EndModel() { Finish(); }

  void Call(const CanvasCall& call) override {
    std::visit([this](const auto& c) { Take(c); }, call);
  }

 private:
  // GL state leaves no trace in a mesh; primitives become meshes, the wire forms as their
  // solids.
  template <class T>
  void Take(const T& c) {
    if constexpr (kIsPrimitive<T>) Object(T::kKind, c.Solid());
  }

  // The matrix and the colour.
  void Take(const draw::PushMatrix&) { stack_.push_back(stack_.back()); }
  void Take(const draw::PopMatrix&) {
    if (stack_.size() > 1) stack_.pop_back();
    if (stack_.size() == 1) Finish();  // one table object is done
  }
  void Take(const draw::Color3d& c) { colour_ = {Channel(c.r), Channel(c.g), Channel(c.b)}; }
  void Take(const draw::Color3f& c) { Take(draw::Color3d{c.r, c.g, c.b}); }
  void Take(const draw::Rotatef& c) {
    stack_.back() = matrix4::Multiply(stack_.back(), matrix4::Rotation(c.angle, c.x, c.y, c.z));
  }
  void Take(const draw::Scalef& c) {
    stack_.back() = matrix4::Multiply(stack_.back(), matrix4::Scaling(c.x, c.y, c.z));
  }
  void Take(const draw::Translated& c) {
    stack_.back() = matrix4::Multiply(stack_.back(), matrix4::Translation(c.x, c.y, c.z));
  }
  // The model's groups: strips and fans become triangles, each group in its colour.
  void Take(const draw::DrawModelGroups& c) {
    SendGroupRuns(
        *c.groups,
        [this](float r, float g, float b) {
          Take(draw::Color3f{r, g, b});
        },
        [this](unsigned m, const float* xyz, int32_t n) { Triangles(m, xyz, n); });
  }
  void Take(const draw::DrawMesh& c) {
    SendMeshRuns(
        *c.mesh,
        [this](float r, float g, float b) {
          Take(draw::Color3f{r, g, b});
        },
        [this](unsigned m, const float* xyz, int32_t n) { Triangles(m, xyz, n); });
  }
  void Take(const draw::DrawText3D& c) {
    colour_ = {uint8_t(RedOf(c.colour)), uint8_t(GreenOf(c.colour)), uint8_t(BlueOf(c.colour))};
    Object(kText, font::TextMesh(c.font, c.text, c.x, c.y, c.z, c.size));
  }

  // One GL primitive of `count` vertices as the triangles it would draw, with flat normals.
  void Triangles(unsigned mode, const float* xyz, int32_t count) {
    if (!xyz || count < 3 ||
        (mode != GL_TRIANGLE_STRIP && mode != GL_TRIANGLE_FAN && mode != GL_TRIANGLES))
      return;
    auto at = [&](int32_t i) { return Vec3{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}; };
    geometry::Mesh m;
    auto add = [&](int32_t a, int32_t b, int32_t c) {
      const Vec3 pa = at(a), pb = at(b), pc = at(c);
      const Vec3 n = FlatNormal(pa, pb, pc);
      m.positions.insert(m.positions.end(), {pa, pb, pc});
      m.normals.insert(m.normals.end(), {n, n, n});
    };
    if (mode == GL_TRIANGLES) {
      for (int32_t i = 0; i + 2 < count; i += 3) add(i, i + 1, i + 2);
    } else {
      for (int32_t k = 0; k + 2 < count; ++k) {
        if (mode == GL_TRIANGLE_FAN)
          add(0, k + 1, k + 2);
        else if (k % 2 == 0)
          add(k, k + 1, k + 2);
        else
          add(k + 1, k, k + 2);
      }
    }
    Append(m);
  }

  static Vec3 FlatNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(l > 0)) return {0, 0, 1};
    return {float(nx / l), float(ny / l), float(nz / l)};
  }

  // A table primitive: the object of its kind in the next slot of that kind.
  void Object(int32_t kind, const geometry::Mesh& m) {
    if (!open_) {
      const int slot = drawn_[kind]++;
      Start(kind, KindName(kind) + " " + std::to_string(slot), false);
    }
    Append(m);
  }

  void Start(int32_t, std::string name, bool perVertexColour) {
    Finish();
    current_ = {};
    current_.name = std::move(name);
    perVertex_ = perVertexColour;
    corners_.clear();
    open_ = true;
  }

  void Finish() {
    if (!open_) return;
    open_ = false;
    if (current_.indices.empty()) return;  // nothing of it has any surface
    if (!perVertex_) current_.colours.clear();
    scene.objects.push_back(std::move(current_));
  }

  // Puts `m` through the current matrix into the open object: positions by the matrix,
  // normals by its inverse transpose, the winding turned when the matrix mirrors.
  void Append(const geometry::Mesh& m) {
    if (!open_) return;
    const Matrix& x = stack_.back();
    current_.colour = colour_;
    current_.hasColour = !perVertex_;
    // The upper 3x3 part and its cofactors (the inverse transpose times the determinant).
    auto e = [&](int row, int col) { return x[col * 4 + row]; };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        cof[r][c] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
      }
    const double det = e(0, 0) * cof[0][0] + e(0, 1) * cof[0][1] + e(0, 2) * cof[0][2];
    const bool mirror = det < 0;
    auto place = [&](const Vec3& p) {
      return Vec3{float(e(0, 0) * p[0] + e(0, 1) * p[1] + e(0, 2) * p[2] + e(0, 3)),
                  float(e(1, 0) * p[0] + e(1, 1) * p[1] + e(1, 2) * p[2] + e(1, 3)),
                  float(e(2, 0) * p[0] + e(2, 1) * p[1] + e(2, 2) * p[2] + e(2, 3))};
    };
    auto turn = [&](const Vec3& n) {
      double v[3];
      for (int r = 0; r < 3; ++r) v[r] = cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2];
      const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * (mirror ? -1 : 1);
      if (!(std::fabs(l) > 0)) return Vec3{0, 0, 1};
      return Vec3{float(v[0] / l), float(v[1] / l), float(v[2] / l)};
    };
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
      size_t order[3] = {i, i + 1, i + 2};
      if (mirror) std::swap(order[1], order[2]);
      Vec3 p[3], n[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = place(m.positions[order[k]]);
        n[k] = turn(m.normals[order[k]]);
      }
      // A triangle the transform flattened to nothing (a zero scale) has no surface.
      const double ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
      const double vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
      if (uy * vz - uz * vy == 0 && uz * vx - ux * vz == 0 && ux * vy - uy * vx == 0) continue;
      bool finite = true;
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) finite = finite && std::isfinite(p[k][c]);
      if (!finite) continue;
      for (int k = 0; k < 3; ++k) current_.indices.push_back(Index(p[k], n[k]));
    }
  }

  uint32_t Index(const Vec3& p, const Vec3& n) {
    Corner key{{p[0], p[1], p[2], n[0], n[1], n[2]}, perVertex_ ? colour_ : exchange::Rgb8{}};
    auto [it, fresh] = corners_.try_emplace(key, uint32_t(current_.positions.size()));
    if (fresh) {
      current_.positions.push_back(p);
      current_.normals.push_back(n);
      current_.colours.push_back(colour_);
    }
    return it->second;
  }

  std::vector<Matrix> stack_{kIdentity};
  exchange::Rgb8 colour_;
  exchange::MeshObject current_;
  bool open_ = false, perVertex_ = false;
  std::unordered_map<Corner, uint32_t, CornerHash> corners_;
  std::map<int32_t, int> drawn_;  // objects made so far, by kind
};

}  // namespace

exchange::MeshScene SceneMeshes(const SceneRecord& scene, const TableStyle& style,
                                const ModelGroups* model) {
  MeshBuilder b;
  if (model) {
    b.BeginModel();
    b.DrawModelGroups(*model, 0);
    b.EndModel();
  }
  DrawSceneTables(scene, b, style, [] {});
  return std::move(b.scene);
}

TableStyle FrameTableStyle(int32_t font, TableStyle style) {
  style.font = font;
  style.slices = &Slices;
  style.stacks = &Stacks;
  return style;
}

exchange::MeshScene SharedSceneMeshes(int32_t font) {
  if (ModelLoaded != kTrue) return SceneMeshes(Scene, FrameTableStyle(font));
  if (ModelIsMesh) {
    // A mesh model goes out as it was read, its objects before the scene's.
    exchange::MeshScene out = ModelMesh;
    exchange::MeshScene scene = SceneMeshes(Scene, FrameTableStyle(font));
    for (exchange::MeshObject& o : scene.objects) out.objects.push_back(std::move(o));
    return out;
  }
  const ModelGroups groups = GroupModelRows(ModelRows, ModelCount);
  return SceneMeshes(Scene, FrameTableStyle(font), &groups);
}

}  // namespace orvel
