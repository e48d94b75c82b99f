// 3MF through lib3mf: each object a named mesh object with its colour and a build item.
#include <Model/COM/NMR_DLLInterfaces.h>

#include "exchange/MeshWrite.h"
#include "exchange/Weld.h"

namespace orvel::exchange {
namespace {

// Releases a lib3mf object when it goes.
template <class T>
struct Owned {
  T* p = nullptr;
  ~Owned() {
    if (p) NMR::lib3mf_release(p);
  }
};

}  // namespace

Result<std::vector<uint8_t>> Write3mf(const MeshScene& scene) {
  using R = Result<std::vector<uint8_t>>;
  Owned<NMR::PLib3MFModel> model;
  if (NMR::lib3mf_createmodel(&model.p) != LIB3MF_OK) return R::Fail("lib3mf cannot make a model");
  NMR::lib3mf_model_setunit(model.p, NMR::MODELUNIT_MILLIMETER);
  bool any = false;
  for (const MeshObject& object : scene.objects) {
    // 3MF meshes share their corners: each edge of a solid joins two triangles there.
    const MeshObject o = WeldPositions(object);
    std::vector<NMR::MODELMESHVERTEX> vertices(o.positions.size());
    for (size_t i = 0; i < o.positions.size(); ++i)
      for (int k = 0; k < 3; ++k) vertices[i].m_fPosition[k] = o.positions[i][k];
    std::vector<NMR::MODELMESHTRIANGLE> triangles;
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      NMR::MODELMESHTRIANGLE t;
      for (int k = 0; k < 3; ++k) t.m_nIndices[k] = o.indices[i + k];
      // lib3mf refuses triangles that repeat a corner.
      if (t.m_nIndices[0] == t.m_nIndices[1] || t.m_nIndices[1] == t.m_nIndices[2] ||
          t.m_nIndices[0] == t.m_nIndices[2])
        continue;
      triangles.push_back(t);
    }
    if (triangles.empty()) continue;
    Owned<NMR::PLib3MFModelMeshObject> mesh;
    if (NMR::lib3mf_model_addmeshobject(model.p, &mesh.p) != LIB3MF_OK)
      return R::Fail("lib3mf cannot add a mesh");
    NMR::lib3mf_object_setnameutf8(mesh.p, o.name.c_str());
    if (NMR::lib3mf_meshobject_setgeometry(mesh.p, vertices.data(), DWORD(vertices.size()),
                                           triangles.data(), DWORD(triangles.size())) != LIB3MF_OK)
      return R::Fail("lib3mf refuses the mesh of " + o.name);
    // Colour: the object's own, or each triangle's from its corners' colours.
    const bool perVertex = !object.hasColour && object.colours.size() == object.positions.size();
    if (object.hasColour || !perVertex) {
      const Rgb8 c = object.hasColour ? object.colour : Rgb8{};
      Owned<NMR::PLib3MFDefaultPropertyHandler> handler;
      if (NMR::lib3mf_object_createdefaultpropertyhandler(mesh.p, &handler.p) == LIB3MF_OK)
        NMR::lib3mf_defaultpropertyhandler_setcolorrgba(handler.p, c.r, c.g, c.b, 0xFF);
    } else {
      Owned<NMR::PLib3MFPropertyHandler> handler;
      if (NMR::lib3mf_meshobject_createpropertyhandler(mesh.p, &handler.p) == LIB3MF_OK) {
        size_t t = 0;
        for (size_t i = 0; i + 2 < object.indices.size(); i += 3) {
          // The triangles kept above, in order, are those whose welded corners differ.
          const uint32_t a = o.indices[i], b = o.indices[i + 1], cc = o.indices[i + 2];
          if (a == b || b == cc || a == cc) continue;
          NMR::MODELMESHCOLOR_SRGB corners[3];
          for (int k = 0; k < 3; ++k) {
            const Rgb8 c = object.colours[object.indices[i + k]];
            corners[k] = {c.r, c.g, c.b, 0xFF};
          }
          NMR::MODELMESH_TRIANGLECOLOR_SRGB tc;
          for (int k = 0; k < 3; ++k) tc.m_Colors[k] = corners[k];
          NMR::lib3mf_propertyhandler_setgradientcolor(handler.p, DWORD(t), &tc);
          ++t;
        }
      }
    }
    Owned<NMR::PLib3MFModelBuildItem> item;
    if (NMR::lib3mf_model_addbuilditem(model.p, mesh.p, nullptr, &item.p) != LIB3MF_OK)
      return R::Fail("lib3mf cannot add a build item");
    any = true;
  }
  if (!any) return R::Fail(kNothingToExport);
  Owned<NMR::PLib3MFModelWriter> writer;
  if (NMR::lib3mf_model_querywriter(model.p, "3mf", &writer.p) != LIB3MF_OK)
    return R::Fail("lib3mf has no 3MF writer");
  ULONG64 size = 0;
  if (NMR::lib3mf_writer_getstreamsize(writer.p, &size) != LIB3MF_OK)
    return R::Fail("lib3mf cannot size the file");
  std::vector<uint8_t> bytes(size);
  if (NMR::lib3mf_writer_writetobuffer(writer.p, bytes.data(), size) != LIB3MF_OK)
    return R::Fail("lib3mf cannot write the file");
  return bytes;
}

}  // namespace orvel::exchange
