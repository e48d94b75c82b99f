// glTF and GLB through tinygltf: the meshes of the default scene under their nodes.
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "exchange/GltfAccessors.h"
#include "exchange/JsonScan.h"
#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"
#include "mesh/Matrix4.h"

namespace orvel::exchange {

using namespace detail;

namespace {

using matrix4::kIdentity;
using matrix4::Matrix;
using matrix4::Multiply;

// The node's local transform: its matrix, or translation * rotation * scale.
Matrix LocalOf(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m[i] = n.matrix[std::size_t(i)];
    return m;
  }
  Matrix t = kIdentity, r = kIdentity, s = kIdentity;
  if (n.translation.size() == 3)
    t[12] = n.translation[0], t[13] = n.translation[1], t[14] = n.translation[2];
  if (n.rotation.size() == 4) {
    double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len > 0) x /= len, y /= len, z /= len, w /= len;
    r = {1 - 2 * (y * y + z * z),
         2 * (x * y + z * w),
         2 * (x * z - y * w),
         0,
         2 * (x * y - z * w),
         1 - 2 * (x * x + z * z),
         2 * (y * z + x * w),
         0,
         2 * (x * z + y * w),
         2 * (y * z - x * w),
         1 - 2 * (x * x + y * y),
         0,
         0,
         0,
         0,
         1};
  }
  if (n.scale.size() == 3) s[0] = n.scale[0], s[5] = n.scale[1], s[10] = n.scale[2];
  return Multiply(t, Multiply(r, s));
}

double Determinant3(const Matrix& m) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The inverse transpose of the upper 3x3 (up to a positive factor), for normals.
std::array<double, 9> NormalMatrix(const Matrix& m) {
  const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
               i = m[10];
  // Cofactors of the row-major matrix [a b c; d e f; g h i], turned with the determinant's
  // sign so that a mirroring transform keeps normals outward.
  const double s = Determinant3(m) < 0 ? -1 : 1;
  return {s * (e * i - f * h),  -s * (d * i - f * g), s * (d * h - e * g),
          -s * (b * i - c * h), s * (a * i - c * g),  -s * (a * h - b * g),
          s * (b * f - c * e),  -s * (a * f - c * d), s * (a * e - b * d)};
}

Vec3 Apply(const Matrix& m, const Vec3& p) {
  return {float(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]),
          float(m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]),
          float(m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14])};
}

Vec3 ApplyNormal(const std::array<double, 9>& n, const Vec3& v) {
  Vec3 r{float(n[0] * v[0] + n[1] * v[1] + n[2] * v[2]),
         float(n[3] * v[0] + n[4] * v[1] + n[5] * v[2]),
         float(n[6] * v[0] + n[7] * v[1] + n[8] * v[2])};
  if (!Normalised(r)) r = {0, 0, 0};
  return r;
}

// A linear colour component as an sRGB byte.
uint8_t SrgbByte(double linear) {
  if (!(linear > 0)) return 0;
  if (linear >= 1) return 255;
  const double s = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return uint8_t(std::lround(s * 255));
}

class SceneReader {
 public:
  SceneReader(const tinygltf::Model& m, const ReadLimits& limits) : m_(m), limits_(limits) {}

  // The nodes under `roots` depth first, each child after its parent and the children in
  // their order, with an explicit stack: a chain of any length takes no call depth.
  Status Walk(const std::vector<int>& roots) {
    struct Step {
      int index;
      Matrix parent;
      uint64_t depth;
    };
    std::vector<Step> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, kIdentity, 1});
    std::vector<bool> visited(m_.nodes.size(), false);
    uint64_t visits = 0;
    while (!stack.empty()) {
      const Step step = stack.back();
      stack.pop_back();
      const int index = step.index;
      if (index < 0 || std::size_t(index) >= m_.nodes.size())
        return Status::Fail("a node names node " + std::to_string(index) + " of " +
                            std::to_string(m_.nodes.size()));
      if (visited[std::size_t(index)])
        return Status::Fail("node " + std::to_string(index) + " has more than one parent");
      visited[std::size_t(index)] = true;
      if (Status st = CheckNodes(++visits, limits_, "nodes"); !st) return st;
      if (Status st = CheckDepth(step.depth, limits_, "nodes"); !st) return st;
      const tinygltf::Node& n = m_.nodes[std::size_t(index)];
      const Matrix world = Multiply(step.parent, LocalOf(n));
      if (n.mesh >= 0) {
        if (std::size_t(n.mesh) >= m_.meshes.size())
          return Status::Fail("node " + std::to_string(index) + " names mesh " +
                              std::to_string(n.mesh) + " of " + std::to_string(m_.meshes.size()));
        const tinygltf::Mesh& mesh = m_.meshes[std::size_t(n.mesh)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
          const std::string name = !n.name.empty() ? n.name : mesh.name;
          if (Status st = Primitive(mesh.primitives[p], world, name); !st) return st;
        }
      }
      for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
        stack.push_back({*c, world, step.depth + 1});
    }
    return Status::Ok();
  }

  MeshScene& scene() { return scene_; }

 private:
  // A VEC3 accessor of floats or, in a quantised mesh, of integers (normalised or not).
  Status Vec3s(int index, const char* what, std::vector<Vec3>& out) {
    int components = 0;
    if (Status st = AccessorValues(m_, index, what, false, limits_, values_, components); !st)
      return st;
    if (components != 3) return Status::Fail(std::string(what) + " have the wrong type");
    out.resize(values_.size() / 3);
    for (std::size_t i = 0; i < out.size(); ++i)
      for (int j = 0; j < 3; ++j) out[i][j] = float(values_[i * 3 + std::size_t(j)]);
    return Status::Ok();
  }

  // COLOR_0: linear RGB or RGBA, as floats or normalised bytes or shorts.
  Status Colours(int index, std::vector<std::array<double, 3>>& out) {
    int components = 0;
    if (Status st = AccessorValues(m_, index, "the colours", true, limits_, values_, components);
        !st)
      return st;
    if (components != 3 && components != 4) return Status::Fail("the colours have the wrong type");
    out.resize(values_.size() / std::size_t(components));
    for (std::size_t i = 0; i < out.size(); ++i)
      for (int j = 0; j < 3; ++j) out[i][j] = values_[i * std::size_t(components) + std::size_t(j)];
    return Status::Ok();
  }

  Status Indices(int index, std::size_t vertices, std::vector<uint32_t>& out) {
    if (index >= 0 && std::size_t(index) < m_.accessors.size()) {
      const int type = m_.accessors[std::size_t(index)].componentType;
      if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
          type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
          type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        return Status::Fail("indices must be unsigned integers");
    }
    int components = 0;
    if (Status st = AccessorValues(m_, index, "the indices", false, limits_, values_, components);
        !st)
      return st;
    if (components != 1) return Status::Fail("the indices have the wrong type");
    out.resize(values_.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double v = values_[i];
      if (v >= double(vertices))
        return Status::Fail("an index names vertex " + std::to_string(uint64_t(v)) + " of " +
                            std::to_string(vertices));
      out[i] = uint32_t(v);
    }
    return Status::Ok();
  }

  // What an instance of a primitive costs of the triangle budget before it is decoded: its
  // triangles, at least a third of its vertices, and at least one, so that neither a mesh
  // instanced by many nodes nor many empty primitives can take unbounded work.
  uint64_t CostOf(const tinygltf::Primitive& p, int mode, int positions) const {
    auto countOf = [&](int accessor) -> uint64_t {
      return accessor >= 0 && std::size_t(accessor) < m_.accessors.size()
                 ? uint64_t(m_.accessors[std::size_t(accessor)].count)
                 : 0;
    };
    const uint64_t vertices = countOf(positions);
    const uint64_t corners = p.indices >= 0 ? countOf(p.indices) : vertices;
    const uint64_t triangles = mode == TINYGLTF_MODE_TRIANGLES ? corners / 3
                               : corners >= 2                  ? corners - 2
                                                               : 0;
    return std::max({uint64_t(1), triangles, vertices / 3});
  }

  Status Primitive(const tinygltf::Primitive& p, const Matrix& world, const std::string& name) {
    const int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        mode != TINYGLTF_MODE_TRIANGLE_FAN)
      return Status::Ok();  // points and lines have no surface to draw
    const auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) return Status::Fail("a primitive has no POSITION");
    charged_ += CostOf(p, mode, pos->second);
    if (Status st = CheckTriangles(charged_, limits_); !st) return st;
    std::vector<Vec3> positions, normals;
    if (Status st = Vec3s(pos->second, "the positions", positions); !st) return st;
    const auto nrm = p.attributes.find("NORMAL");
    if (nrm != p.attributes.end()) {
      if (Status st = Vec3s(nrm->second, "the normals", normals); !st) return st;
      if (normals.size() != positions.size())
        return Status::Fail("a primitive has not one normal per position");
    }
    std::vector<std::array<double, 3>> linear;
    const auto col = p.attributes.find("COLOR_0");
    if (col != p.attributes.end()) {
      if (Status st = Colours(col->second, linear); !st) return st;
      if (linear.size() != positions.size())
        return Status::Fail("a primitive has not one colour per position");
    }
    std::vector<uint32_t> order;
    if (p.indices >= 0) {
      if (Status st = Indices(p.indices, positions.size(), order); !st) return st;
    } else {
      order.resize(positions.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    }
    // Triangles counter-clockwise from outside; a mirroring transform turns each around.
    const bool mirrored = Determinant3(world) < 0;
    std::vector<uint32_t> tri;
    const std::size_t n = order.size();
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      tri.assign(order.begin(), order.begin() + std::ptrdiff_t(n - n % 3));
    } else {
      for (std::size_t k = 0; k + 2 < n; ++k) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
          tri.insert(tri.end(), {order[0], order[k + 1], order[k + 2]});
        } else if (k % 2 == 0) {
          tri.insert(tri.end(), {order[k], order[k + 1], order[k + 2]});
        } else {
          tri.insert(tri.end(), {order[k + 1], order[k], order[k + 2]});
        }
      }
    }
    if (mirrored)
      for (std::size_t t = 0; t + 2 < tri.size(); t += 3) std::swap(tri[t + 1], tri[t + 2]);

    emitted_ += normals.empty() ? tri.size() : positions.size() + tri.size() / 3;
    if (Status st = CheckMemory(emitted_, kVertexBytes, limits_, "the meshes"); !st) return st;

    MeshObject o;
    o.name = name;
    std::array<double, 3> factor{1, 1, 1};
    if (p.material >= 0 && std::size_t(p.material) < m_.materials.size()) {
      const auto& f = m_.materials[std::size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() >= 3) {
        factor = {f[0], f[1], f[2]};
        o.colour = {SrgbByte(f[0]), SrgbByte(f[1]), SrgbByte(f[2])};
        o.hasColour = true;
      }
    }
    // Vertex colours are the base colour's factor times COLOR_0.
    std::vector<Rgb8> colours;
    for (const auto& c : linear)
      colours.push_back(
          {SrgbByte(factor[0] * c[0]), SrgbByte(factor[1] * c[1]), SrgbByte(factor[2] * c[2])});
    for (Vec3& v : positions) {
      v = Apply(world, v);
      if (!Finite(v)) return Status::Fail("a position is not finite under its node");
    }
    if (!normals.empty()) {
      const auto nm = NormalMatrix(world);
      for (Vec3& v : normals) v = ApplyNormal(nm, v);
      o.positions = std::move(positions);
      o.normals = std::move(normals);
      o.colours = std::move(colours);
      o.indices = std::move(tri);
    } else {
      ReserveFlat(o, tri.size(), !colours.empty());
      for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
        const uint32_t a = tri[t], b = tri[t + 1], c = tri[t + 2];
        if (colours.empty())
          AddFlatTriangle(o, positions[a], positions[b], positions[c]);
        else
          AddFlatTriangle(o, positions[a], positions[b], positions[c], &colours[a], &colours[b],
                          &colours[c]);
      }
    }
    scene_.objects.push_back(std::move(o));
    return Status::Ok();
  }

  const tinygltf::Model& m_;
  const ReadLimits& limits_;
  std::vector<double> values_;  // the accessor being read, reused
  MeshScene scene_;
  uint64_t emitted_ = 0;
  uint64_t charged_ = 0;  // of the triangle budget, by CostOf
};

// A buffer's URI as tinygltf decodes it before it asks for the file.
std::string UriDecoded(const std::string& s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      r += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      r += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      r += s[i];
    }
  }
  return r;
}

// Side files through the caller's lookup, nothing from the disk directly: only the files
// the buffers name (images are never decoded, so their files are never read), all of them
// together within the budget's bytes.
struct SideData {
  const SideFiles* side;
  const ReadLimits* limits;
  std::vector<std::string> buffers;  // the buffers' file names, decoded
  uint64_t read = 0;                 // bytes of the file and its side files so far
  std::optional<Fault> error;        // why the first side file was not read
};

bool AnyFileExists(const std::string&, void*) { return true; }
std::string SamePath(const std::string& p, void*) { return p; }
bool ReadSide(std::vector<unsigned char>* out, std::string* err, const std::string& name,
              void* user) {
  SideData& d = *static_cast<SideData*>(user);
  if (std::find(d.buffers.begin(), d.buffers.end(), name) == d.buffers.end()) {
    if (err) *err += "not read: only buffers are\n";
    return false;
  }
  auto fail = [&](const Fault& why) {
    if (!d.error) d.error = why;
    if (err) *err += FaultEnglish(why) + "\n";
    return false;
  };
  Result<std::optional<std::string>> bytes = std::optional<std::string>{};
  if (*d.side) bytes = (*d.side)(name, BytesLeft(d.read, *d.limits));
  if (!bytes) return fail(bytes.fault());
  if (!bytes.value()) return fail(Fault::Of(FaultKind::kSideFileMissing).Field(name));
  d.read += bytes.value()->size();
  if (Status st = CheckBytes(d.read, *d.limits); !st) return fail(st.fault());
  out->assign(bytes.value()->begin(), bytes.value()->end());
  return true;
}
bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing is not allowed here\n";
  return false;
}
// Images are not decoded: the meshes need only their base colours.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;
}

// tinygltf's JSON and its copies of the buffers: some times the file's size.
constexpr uint64_t kParseBytesPerByte = 24;

}  // namespace

namespace {

// The reader over `bytes`; `parsed` is called once tinygltf holds its own copies of the
// buffers, after which `bytes` is not read again.
Result<MeshScene> ReadGltfThen(std::string_view bytes, bool binary, const SideFiles& side,
                               const ReadLimits& limits, const std::function<void()>& parsed) {
  if (bytes.size() >= UINT32_MAX) return Result<MeshScene>::Fail("the file is too large");
  if (Status st = CheckBytes(bytes.size(), limits); !st) return Result<MeshScene>::Fail(st.fault());
  if (Status st = CheckMemory(bytes.size(), kParseBytesPerByte, limits,
                              "a glTF file of " + std::to_string(bytes.size()) + " bytes");
      !st)
    return Result<MeshScene>::Fail(st.fault());
  // The JSON is looked over before the parser sees it, whose recursion a deep nesting would
  // overflow; a GLB's JSON is its first chunk.
  std::string_view json = bytes;
  if (binary)
    json = bytes.size() >= 20
               ? bytes.substr(
                     20, Load32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, false))
               : std::string_view();
  JsonShape shape = ScanJson(json);
  if (Status st = CheckDepth(shape.depth, limits, "JSON objects and arrays"); !st)
    return Result<MeshScene>::Fail(st.fault());
  if (Status st = CheckNodes(shape.containers, limits, "JSON objects and arrays"); !st)
    return Result<MeshScene>::Fail(st.fault());
  tinygltf::TinyGLTF loader;
  SideData data{&side, &limits, {}, bytes.size(), {}};
  // The buffers in files must each be as long as they say: together with the file they are
  // checked against the budget before any is read.
  uint64_t named = bytes.size();
  for (const JsonShape::Buffer& b : shape.buffers) {
    if (b.uri.empty() || b.uri.rfind("data:", 0) == 0) continue;
    data.buffers.push_back(UriDecoded(b.uri));
    named = b.byteLength > UINT64_MAX - named ? UINT64_MAX : named + b.byteLength;
  }
  if (Status st = CheckBytes(named, limits); !st) return Result<MeshScene>::Fail(st.fault());
  loader.SetFsCallbacks({&AnyFileExists, &SamePath, &ReadSide, &WriteNothing, &data});
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           unsigned(bytes.size()), "")
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                          "");
  if (parsed) parsed();
  if (!ok && data.error) return Result<MeshScene>::Fail(*data.error);
  if (!ok) return Result<MeshScene>::Fail(LoaderMessage(err, binary));
  if (Status st = CheckExtensions(model); !st) return Result<MeshScene>::Fail(st.fault());
  SceneReader reader(model, limits);
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    const std::size_t s =
        model.defaultScene >= 0 && std::size_t(model.defaultScene) < model.scenes.size()
            ? std::size_t(model.defaultScene)
            : 0;
    roots = model.scenes[s].nodes;
  } else {
    // No scene: every node that is nobody's child.
    std::vector<bool> child(model.nodes.size(), false);
    for (const auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && std::size_t(c) < child.size()) child[std::size_t(c)] = true;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (!child[i]) roots.push_back(int(i));
  }
  if (Status st = reader.Walk(roots); !st) return Result<MeshScene>::Fail(st.fault());
  return std::move(reader.scene());
}

}  // namespace

Result<MeshScene> ReadGltf(std::string_view bytes, bool binary, const SideFiles& side,
                           const ReadLimits& limits) {
  return ReadGltfThen(bytes, binary, side, limits, {});
}

Result<MeshScene> ReadGltf(std::string&& bytes, bool binary, const SideFiles& side,
                           const ReadLimits& limits) {
  std::string held = std::move(bytes);
  return ReadGltfThen(held, binary, side, limits, [&held] { std::string().swap(held); });
}

}  // namespace orvel::exchange
