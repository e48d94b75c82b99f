// OBJ with its material library, through tinyobjloader.
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"

namespace orvel::exchange {

using namespace detail;

namespace {

// Material libraries come from the caller's side files, never straight from the disk.
class SideMaterials final : public tinyobj::MaterialReader {
 public:
  explicit SideMaterials(const SideFiles& side) : side_(side) {}
  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* map, std::string* warn, std::string* err) override {
    std::optional<std::string> text;
    if (side_) text = side_(name);
    if (!text) {
      if (warn) *warn += "material library \"" + name + "\" not found\n";
      return false;
    }
    std::istringstream in(*text);
    tinyobj::LoadMtl(map, materials, &in, warn, err);
    return true;
  }

 private:
  const SideFiles& side_;
};

uint8_t Byte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255));
}

// The text without its skin-weight lines ("vw"): the meshes have no use for them, and the
// library converts their joint numbers to int without a range check (a fuzzed "vw 0 1e99"
// is undefined behaviour there).
std::string WithoutSkinWeights(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t p = 0;
  while (p < bytes.size()) {
    std::size_t end = bytes.find('\n', p);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::string_view line = bytes.substr(p, end - p);
    const std::size_t first = line.find_first_not_of(" \t");
    const bool weights = first != std::string_view::npos && line.size() > first + 2 &&
                         line.compare(first, 2, "vw") == 0 &&
                         (line[first + 2] == ' ' || line[first + 2] == '\t');
    if (!weights)
      text.append(line);
    else
      text.push_back('\n');  // the line numbers of messages stay
    p = end;
  }
  return text;
}

// Bytes the parse and the finished meshes may take for each byte of OBJ text at most: an
// index of two bytes ("1 ") becomes a 12-byte corner in the parse and up to three
// vertices of 31 bytes in the meshes.
constexpr uint64_t kBytesPerTextByte = 64;

}  // namespace

Result<MeshScene> ReadObj(std::string_view bytes, const SideFiles& side, const ReadLimits& limits) {
  if (Status st = CheckMemory(bytes.size(), kBytesPerTextByte, limits,
                              "an OBJ file of " + std::to_string(bytes.size()) + " bytes");
      !st)
    return Result<MeshScene>::Fail(st.error());
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  SideMaterials reader(side);
  std::istringstream in{WithoutSkinWeights(bytes)};
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader, true, false)) {
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    return Result<MeshScene>::Fail(err.empty() ? "not a readable OBJ file" : err);
  }
  const std::size_t nv = attrib.vertices.size() / 3, nn = attrib.normals.size() / 3;
  const bool vertexColours =
      !attrib.colors.empty() && attrib.colors.size() == attrib.vertices.size();

  MeshScene scene;
  for (const tinyobj::shape_t& shape : shapes) {
    const tinyobj::mesh_t& m = shape.mesh;
    MeshObject o;
    o.name = shape.name;
    // One material for the whole shape: the object's colour; several: a colour per vertex.
    bool single = true;
    for (int id : m.material_ids) single = single && id == m.material_ids.front();
    auto colourOf = [&](int id, bool& has) {
      has = id >= 0 && std::size_t(id) < materials.size();
      if (!has) return Rgb8{};
      const auto& d = materials[std::size_t(id)].diffuse;
      return Rgb8{Byte(d[0]), Byte(d[1]), Byte(d[2])};
    };
    const bool perVertex = vertexColours || !single;
    if (!m.material_ids.empty() && single && !vertexColours)
      o.colour = colourOf(m.material_ids.front(), o.hasColour);
    std::size_t at = 0;
    for (std::size_t f = 0; f < m.num_face_vertices.size(); ++f) {
      const std::size_t n = m.num_face_vertices[f];
      if (at + n > m.indices.size()) return Result<MeshScene>::Fail("a face runs past its corners");
      const std::size_t first = at;
      at += n;
      if (n < 3) continue;
      if (Status st = CheckMemory(o.positions.size() + 3 * (n - 2), kVertexBytes, limits,
                                  "the faces of \"" + shape.name + "\"");
          !st)
        return Result<MeshScene>::Fail(st.error());
      bool hasFaceColour = false;
      const Rgb8 faceColour =
          colourOf(f < m.material_ids.size() ? m.material_ids[f] : -1, hasFaceColour);
      for (std::size_t j = 1; j + 1 < n; ++j) {
        const tinyobj::index_t* c[3] = {&m.indices[first], &m.indices[first + j],
                                        &m.indices[first + j + 1]};
        Vec3 p[3], nrm[3];
        Rgb8 col[3];
        bool allNormals = true;
        for (int k = 0; k < 3; ++k) {
          const int vi = c[k]->vertex_index;
          if (vi < 0 || std::size_t(vi) >= nv)
            return Result<MeshScene>::Fail("a face names vertex " + std::to_string(vi + 1) +
                                           " of " + std::to_string(nv));
          const std::size_t v = std::size_t(vi);
          p[k] = {attrib.vertices[3 * v], attrib.vertices[3 * v + 1], attrib.vertices[3 * v + 2]};
          if (!Finite(p[k]))
            return Result<MeshScene>::Fail("vertex " + std::to_string(vi + 1) + " is not finite");
          const int ni = c[k]->normal_index;
          if (ni >= 0 && std::size_t(ni) < nn) {
            const std::size_t q = std::size_t(ni);
            nrm[k] = {attrib.normals[3 * q], attrib.normals[3 * q + 1], attrib.normals[3 * q + 2]};
            allNormals = allNormals && Normalised(nrm[k]);
          } else if (ni >= 0) {
            return Result<MeshScene>::Fail("a face names normal " + std::to_string(ni + 1) +
                                           " of " + std::to_string(nn));
          } else {
            allNormals = false;
          }
          col[k] = vertexColours ? Rgb8{Byte(attrib.colors[3 * v]), Byte(attrib.colors[3 * v + 1]),
                                        Byte(attrib.colors[3 * v + 2])}
                                 : faceColour;
        }
        if (!allNormals) {
          AddFlatTriangle(o, p[0], p[1], p[2], perVertex ? &col[0] : nullptr,
                          perVertex ? &col[1] : nullptr, perVertex ? &col[2] : nullptr);
          continue;
        }
        const uint32_t base = uint32_t(o.positions.size());
        for (int k = 0; k < 3; ++k) {
          o.positions.push_back(p[k]);
          o.normals.push_back(nrm[k]);
          if (perVertex) o.colours.push_back(col[k]);
          o.indices.push_back(base + uint32_t(k));
        }
      }
    }
    if (!o.indices.empty()) scene.objects.push_back(std::move(o));
  }
  return scene;
}

}  // namespace orvel::exchange
