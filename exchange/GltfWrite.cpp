// glTF 2.0 through tinygltf: a node, a mesh and a material per object, all data in one
// buffer (the GLB's own chunk, or a data URI in a .gltf).
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>

#include "exchange/MeshWrite.h"

namespace orvel::exchange {
namespace {

// Appends `bytes` to the buffer as a view of its own, 4-byte aligned, and returns its number.
int AddView(tinygltf::Model& m, const void* bytes, size_t size, int target) {
  // `buffers[0]` must exist already: WriteGltf adds it before the first object.
  auto& data = m.buffers[0].data;
  while (data.size() % 4) data.push_back(0);
  // The padding comes before the offset is taken, so the view starts on a multiple of 4 and the
  // zeros belong to no view: after 10 bytes, two zeros go in and the offset is 12.
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = data.size();
  v.byteLength = size;
  v.target = target;
  const auto* b = static_cast<const unsigned char*>(bytes);
  data.insert(data.end(), b, b + size);
  m.bufferViews.push_back(v);
  return int(m.bufferViews.size() - 1);
}

// The values are copied as they lie in memory, so Vec3 must stay three packed floats. With
// `bounds`, `values` must not be empty, since the first one seeds both corners; WriteGltf skips
// objects without positions for that reason too.
int AddVec3Accessor(tinygltf::Model& m, const std::vector<Vec3>& values, bool bounds) {
  tinygltf::Accessor a;
  a.bufferView =
      AddView(m, values.data(), values.size() * sizeof(Vec3), TINYGLTF_TARGET_ARRAY_BUFFER);
  a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  a.type = TINYGLTF_TYPE_VEC3;
  a.count = values.size();
  // glTF demands the minimum and maximum for POSITION alone, so the other attributes go without.
  if (bounds) {
    a.minValues = {values[0][0], values[0][1], values[0][2]};
    a.maxValues = a.minValues;
    for (const Vec3& p : values)
      for (int k = 0; k < 3; ++k) {
        a.minValues[k] = std::min(a.minValues[k], double(p[k]));
        a.maxValues[k] = std::max(a.maxValues[k], double(p[k]));
      }
  }
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

}  // namespace

// Each number stored in a primitive, node or scene is the size of its list less one, taken right
// after the push. A skipped object therefore leaves no gap, and these numbers may differ from
// places in `scene.objects`.
Result<std::vector<uint8_t>> WriteGltf(const MeshScene& scene, bool binary) {
  using R = Result<std::vector<uint8_t>>;
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "orvel";
  m.buffers.emplace_back();
  tinygltf::Scene root;
  for (const MeshObject& o : scene.objects) {
    if (o.indices.empty() || o.positions.empty()) continue;
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.attributes["POSITION"] = AddVec3Accessor(m, o.positions, true);
    // Normals that do not match the positions one to one are left out, as an accessor of another
    // count would make the primitive invalid.
    if (o.normals.size() == o.positions.size())
      prim.attributes["NORMAL"] = AddVec3Accessor(m, o.normals, false);
    const bool vertexColours = HasVertexColours(o);
    if (vertexColours) {
      // COLOR_0 is linear in glTF, while the object's colours are sRGB bytes.
      std::vector<Vec3> linear;
      for (const Rgb8& c : o.colours)
        linear.push_back(
            {float(LinearFromSrgb(c.r)), float(LinearFromSrgb(c.g)), float(LinearFromSrgb(c.b))});
      prim.attributes["COLOR_0"] = AddVec3Accessor(m, linear, false);
    }
    tinygltf::Accessor idx;
    idx.bufferView = AddView(m, o.indices.data(), o.indices.size() * sizeof(uint32_t),
                             TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    idx.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    idx.type = TINYGLTF_TYPE_SCALAR;
    idx.count = o.indices.size();
    m.accessors.push_back(idx);
    prim.indices = int(m.accessors.size() - 1);

    tinygltf::Material mat;
    mat.name = o.name;
    // Vertex colours have the object's colour in them already: the material is white.
    const Rgb8 c = o.hasColour && !vertexColours ? o.colour : Rgb8{};
    mat.pbrMetallicRoughness.baseColorFactor = {LinearFromSrgb(c.r), LinearFromSrgb(c.g),
                                                LinearFromSrgb(c.b), 1.0};
    // glTF takes a missing metallic factor as 1, which would show the surface as metal.
    mat.pbrMetallicRoughness.metallicFactor = 0;
    mat.pbrMetallicRoughness.roughnessFactor = 1;
    m.materials.push_back(mat);
    prim.material = int(m.materials.size() - 1);

    tinygltf::Mesh mesh;
    mesh.name = o.name;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = o.name;
    node.mesh = int(m.meshes.size() - 1);
    m.nodes.push_back(node);
    root.nodes.push_back(int(m.nodes.size() - 1));
  }
  // Nodes are tested, not objects, so a scene whose objects were all skipped fails as well.
  if (m.nodes.empty()) return R::Fail(Fault::Of(FaultKind::kNothingToExport));
  while (m.buffers[0].data.size() % 4) m.buffers[0].data.push_back(0);
  // The scene is copied in here, so its node list must be complete by now.
  m.scenes.push_back(root);
  m.defaultScene = 0;
  tinygltf::TinyGLTF writer;
  std::ostringstream os;
  // The last two arguments are indented text and GLB: exactly one of them is on.
  if (!writer.WriteGltfSceneToStream(&m, os, !binary, binary))
    return R::Fail(Fault::Of(FaultKind::kMeshWriter).Field("glTF").Detail("the writer failed"));
  const std::string s = std::move(os).str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace orvel::exchange
