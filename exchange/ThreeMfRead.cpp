// 3MF through lib3mf: the build items' meshes under their transforms, with their colours.
#include <array>
#include <string>
#include <vector>

#include "exchange/Lib3mf.h"
#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"
#include "exchange/ThreeMfCheck.h"

namespace orvel::exchange {

using namespace detail;

namespace {

using Transform = std::array<std::array<double, 4>, 3>;  // rows; column 3 is the move

// The library's calls; Read3mf has loaded them before anything here runs.
const lib3mf::Calls& Lib() { return *lib3mf::Load(nullptr); }

constexpr Transform kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

Transform FromLib(const NMR::MODELTRANSFORM& t) {
  // Rows stay rows, so column 3 of the result is the move, as Transform has it.
  Transform r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = t.m_fFields[i][j];
  return r;
}

// a after b: b applies first.
Transform Compose(const Transform& a, const Transform& b) {
  Transform r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      // Only the last column takes a's own move, since the fourth row of b, which is not stored,
      // is 0 0 0 1. With a scaling by 2 and b moving 5 along x, r[0][3] is 0 + 2 * 5 = 10.
      double s = j == 3 ? a[i][3] : 0;
      for (int k = 0; k < 3; ++k) s += a[i][k] * b[k][j];
      r[i][j] = s;
    }
  return r;
}

// Releases a lib3mf object when it goes.
struct Held {
  // Filled once, through its address, by the library call that hands out the object; a copy of a
  // Held would release the same object again.
  NMR::PLib3MFBase* p = nullptr;
  ~Held() {
    if (p) Lib().release(p);
  }
};

// The length a 3MF `unit` names, as lib3mf tells it.
LengthUnit UnitOf(DWORD unit) {
  switch (unit) {
    case NMR::MODELUNIT_MICROMETER: return LengthUnit::Micron;
    case NMR::MODELUNIT_CENTIMETER: return LengthUnit::Centimetre;
    case NMR::MODELUNIT_INCH: return LengthUnit::Inch;
    case NMR::MODELUNIT_FOOT: return LengthUnit::Foot;
    case NMR::MODELUNIT_METER: return LengthUnit::Metre;
    default: return LengthUnit::Millimetre;
  }
}

// What lib3mf and the meshes may take for each byte of the archive's content.
constexpr uint64_t kBytesPerContentByte = 8;

// Object descends from a build item through the components, carrying the composed transform, and
// Mesh turns each mesh it reaches into one MeshObject with that transform baked into its
// positions. A mesh placed twice is therefore read and stored twice. The scene and both counters
// run on over all build items, so one Reader must serve the whole file for the limits to hold.
class Reader {
 public:
  Reader(NMR::PLib3MFModel* model, const ReadLimits& limits) : model_(model), limits_(limits) {}

  // The archive was measured before the library read it, so the depth and the instances
  // are known to be within the budget; they are counted again here all the same.
  Status Object(NMR::PLib3MFModelObjectResource* object, const Transform& t, uint64_t depth) {
    if (Status st = CheckDepth(depth, limits_, "components"); !st) return st;
    if (Status st = CheckNodes(++instances_, limits_, "object instances"); !st) return st;
    BOOL isMesh = false, isComponents = false;
    Lib().object_ismeshobject(object, &isMesh);
    Lib().object_iscomponentsobject(object, &isComponents);
    if (isMesh) return Mesh(object, t);
    // An object that is neither kind adds nothing and is no error.
    if (!isComponents) return Status::Ok();
    DWORD count = 0;
    if (Lib().componentsobject_getcomponentcount(object, &count) != LIB3MF_OK)
      return Status::Fail("cannot read the components of an object");
    for (DWORD i = 0; i < count; ++i) {
      // Declared inside the loop so that a component and its object are released before the next
      // is fetched, yet only after the recursion into inner has returned.
      Held component, inner;
      if (Lib().componentsobject_getcomponent(object, i, &component.p) != LIB3MF_OK ||
          Lib().component_getobjectresource(component.p, &inner.p) != LIB3MF_OK)
        return Status::Fail("cannot read a component");
      BOOL has = false;
      Transform local = kIdentity;
      NMR::MODELTRANSFORM m;
      if (Lib().component_hastransform(component.p, &has) == LIB3MF_OK && has &&
          Lib().component_gettransform(component.p, &m) == LIB3MF_OK)
        local = FromLib(m);
      // The component's own transform applies before t, which places everything above it. Depth
      // grows by one per level, from 1 at the build item.
      if (Status st = Object(inner.p, Compose(t, local), depth + 1); !st) return st;
    }
    return Status::Ok();
  }

  MeshScene& scene() { return scene_; }

 private:
  // `group` is the id of a base material resource and `index` an entry in it. A failed lookup
  // gives none, so that callers keep their fallback; alpha is read but dropped.
  std::optional<Rgb8> MaterialColour(DWORD group, DWORD index) {
    Held material;
    if (Lib().model_getbasematerialbyid(model_, group, &material.p) != LIB3MF_OK)
      return std::nullopt;
    BYTE r = 0, g = 0, b = 0, a = 0;
    if (Lib().basematerial_getdisplaycolor(material.p, index, &r, &g, &b, &a) != LIB3MF_OK)
      return std::nullopt;
    return Rgb8{r, g, b};
  }

  // The object's default property, as a plain colour or through a base material. Other property
  // types and failed calls give none, so a mesh without a usable colour is still read.
  std::optional<Rgb8> ObjectColour(NMR::PLib3MFModelObjectResource* object) {
    Held handler;
    if (Lib().object_createdefaultpropertyhandler(object, &handler.p) != LIB3MF_OK)
      return std::nullopt;
    NMR::eModelPropertyType type = NMR::MODELPROPERTYTYPE_NONE;
    if (Lib().defaultpropertyhandler_getpropertytype(handler.p, &type) != LIB3MF_OK)
      return std::nullopt;
    if (type == NMR::MODELPROPERTYTYPE_COLOR) {
      NMR::MODELMESHCOLOR_SRGB c{};
      if (Lib().defaultpropertyhandler_getcolor(handler.p, 0, &c) == LIB3MF_OK)
        return Rgb8{c.m_Red, c.m_Green, c.m_Blue};
    } else if (type == NMR::MODELPROPERTYTYPE_BASEMATERIALS) {
      DWORD group = 0, index = 0;
      if (Lib().defaultpropertyhandler_getbasematerial(handler.p, &group, &index) == LIB3MF_OK)
        return MaterialColour(group, index);
    }
    return std::nullopt;
  }

  Status Mesh(NMR::PLib3MFModelMeshObject* mesh, const Transform& t) {
    DWORD nv = 0, nt = 0;
    if (Lib().meshobject_getvertexcount(mesh, &nv) != LIB3MF_OK ||
        Lib().meshobject_gettrianglecount(mesh, &nt) != LIB3MF_OK)
      return Status::Fail("cannot read a mesh");
    // Flat triangles share no corners, hence three for each, and the sum includes the meshes
    // before this one. Widened first: 1.5 billion triangles make 4.5 billion corners, past 32
    // bits. nv joins only this check, as the fetched vertices go when Mesh returns.
    emitted_ += uint64_t(nt) * 3;
    if (Status st = CheckMemory(emitted_ + nv, kVertexBytes, limits_, "the meshes"); !st) return st;
    std::vector<NMR::MODELMESHVERTEX> vertices(nv);
    std::vector<NMR::MODELMESHTRIANGLE> triangles(nt);
    DWORD got = 0;
    if ((nv && Lib().meshobject_getvertices(mesh, vertices.data(), nv, &got) != LIB3MF_OK) ||
        (nt && Lib().meshobject_gettriangleindices(mesh, triangles.data(), nt, &got) != LIB3MF_OK))
      return Status::Fail("cannot read a mesh");

    MeshObject o;
    // Asked twice: without a buffer for the length, then with one. A name whose length reaches
    // 1,048,576 is left out and the mesh still read.
    ULONG needed = 0;
    if (Lib().object_getnameutf8(mesh, nullptr, 0, &needed) == LIB3MF_OK && needed > 0 &&
        needed < (1u << 20)) {
      std::string name(needed + 1, '\0');
      if (Lib().object_getnameutf8(mesh, name.data(), ULONG(name.size()), &needed) == LIB3MF_OK)
        o.name = name.c_str();
    }
    if (const auto c = ObjectColour(mesh)) o.colour = *c, o.hasColour = true;

    // Colours of single triangles, where the mesh gives them.
    Held handler;
    const bool triangleProperties =
        Lib().meshobject_createpropertyhandler(mesh, &handler.p) == LIB3MF_OK;
    std::vector<Vec3> positions(nv);
    // A negative determinant means that t mirrors the mesh, as a scale of -1 along x does
    // (determinant -1). The corner order is then reversed below, so that the faces keep their
    // outer side.
    const bool mirrored = [&] {
      const double d = t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                       t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                       t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
      return d < 0;
    }();
    for (DWORD i = 0; i < nv; ++i) {
      const float* p = vertices[i].m_fPosition;
      for (int r = 0; r < 3; ++r)
        positions[i][r] = float(t[r][0] * p[0] + t[r][1] * p[1] + t[r][2] * p[2] + t[r][3]);
      // Tested after the transform, which can overflow by itself: 1e30 scaled by 1e10 is 1e40,
      // past float's largest value of about 3.4e38.
      if (!Finite(positions[i])) return Status::Fail("a vertex is not finite");
    }
    std::vector<std::array<Rgb8, 3>> corners;
    bool anyColour = false;
    if (triangleProperties) {
      corners.resize(nt);
      for (DWORD k = 0; k < nt; ++k) {
        // Each triangle starts with the object's colour, or a default Rgb8 without one, so every
        // `continue` below leaves a usable entry.
        const Rgb8 base = o.hasColour ? o.colour : Rgb8{};
        corners[k] = {base, base, base};
        NMR::eModelPropertyType type = NMR::MODELPROPERTYTYPE_NONE;
        if (Lib().propertyhandler_getpropertytype(handler.p, k, &type) != LIB3MF_OK) continue;
        if (type == NMR::MODELPROPERTYTYPE_COLOR) {
          NMR::MODELMESH_TRIANGLECOLOR_SRGB c{};
          if (Lib().propertyhandler_getcolor(handler.p, k, &c) != LIB3MF_OK) continue;
          for (int j = 0; j < 3; ++j)
            corners[k][j] = {c.m_Colors[j].m_Red, c.m_Colors[j].m_Green, c.m_Colors[j].m_Blue};
          anyColour = true;
        } else if (type == NMR::MODELPROPERTYTYPE_BASEMATERIALS) {
          DWORD group = 0, index = 0;
          if (Lib().propertyhandler_getbasematerial(handler.p, k, &group, &index) != LIB3MF_OK)
            continue;
          if (const auto c = MaterialColour(group, index)) {
            corners[k] = {*c, *c, *c};
            anyColour = true;
          }
        }
      }
    }
    // One colour for the whole mesh stays the object's colour.
    if (anyColour) {
      // anyColour implies at least one triangle, so corners[0][0] exists. Twelve triangles all red
      // end as a red object without corner colours; one blue corner among them keeps the colours
      // per corner.
      bool same = true;
      for (const auto& c : corners)
        for (const Rgb8& x : c) same = same && x == corners[0][0];
      if (same) o.colour = corners[0][0], o.hasColour = true, anyColour = false;
    }
    ReserveFlat(o, uint64_t(nt) * 3, anyColour);
    for (DWORD k = 0; k < nt; ++k) {
      DWORD* i = triangles[k].m_nIndices;
      // Checked before positions is indexed; DWORD is unsigned, so the upper bound is enough.
      if (i[0] >= nv || i[1] >= nv || i[2] >= nv)
        return Status::Fail("a triangle names a vertex past the " + std::to_string(nv) +
                            " there are");
      // A mirrored triangle 0, 1, 2 goes out as 0, 2, 1. The colours are picked with the same b
      // and c, so each stays with its corner.
      const int b = mirrored ? 2 : 1, c = mirrored ? 1 : 2;
      if (anyColour)
        AddFlatTriangle(o, positions[i[0]], positions[i[b]], positions[i[c]], &corners[k][0],
                        &corners[k][b], &corners[k][c]);
      else
        AddFlatTriangle(o, positions[i[0]], positions[i[b]], positions[i[c]]);
    }
    scene_.objects.push_back(std::move(o));
    return Status::Ok();
  }

  // Borrowed, like limits_: the Held model in Read3mf and the caller's limits must outlive the
  // Reader.
  NMR::PLib3MFModel* model_;
  const ReadLimits& limits_;
  MeshScene scene_;
  uint64_t emitted_ = 0;
  uint64_t instances_ = 0;
};

// Adds the library's own message when there is one, else gives `what` alone. The text is copied
// before the caller's Held releases p.
std::string LastError(NMR::PLib3MFBase* p, const char* what) {
  DWORD code = 0;
  LPCSTR message = nullptr;
  if (p && Lib().getlasterror(p, &code, &message) == LIB3MF_OK && message && *message)
    return std::string(what) + ": " + message;
  return what;
}

}  // namespace

Result<MeshScene> Read3mf(std::string_view bytes, const ReadLimits& limits) {
  if (Status st = CheckBytes(bytes.size(), limits); !st) return Result<MeshScene>::Fail(st.fault());
  // lib3mf inflates the parts in memory and walks the components as it reads them: both are
  // measured first.
  const Result<ThreeMfMeasure> measure = MeasureThreeMf(bytes, limits);
  if (!measure) return Result<MeshScene>::Fail(measure.fault());
  const uint64_t content = measure.value().content;
  // The archive's own bytes count too, as they are copied for the library: 10 MB of content in a 2
  // MB file is charged as 12 MB times 8, so 96 MB.
  if (Status st = CheckMemory(content + bytes.size(), kBytesPerContentByte, limits,
                              "a 3MF file of " + std::to_string(content) + " bytes of content");
      !st)
    return Result<MeshScene>::Fail(st.fault());
  std::string why;
  // Must succeed before the first Held is filled, since Lib() dereferences what Load returns and
  // releasing goes through Lib().
  if (!lib3mf::Load(&why)) return Result<MeshScene>::Fail("3MF files cannot be read here: " + why);
  // Released in reverse order: items, then reader, then the model both came from.
  Held model, reader, items;
  if (Lib().createmodel(&model.p) != LIB3MF_OK)
    return Result<MeshScene>::Fail("cannot make a 3MF model");
  if (Lib().model_queryreader(model.p, "3mf", &reader.p) != LIB3MF_OK)
    return Result<MeshScene>::Fail("cannot make a 3MF reader");
  std::vector<BYTE> copy(bytes.begin(), bytes.end());
  if (Lib().reader_readfrombuffer(reader.p, copy.data(), copy.size()) != LIB3MF_OK)
    return Result<MeshScene>::Fail(LastError(reader.p, "not a readable 3MF file"));
  copy = {};
  if (Lib().model_getbuilditems(model.p, &items.p) != LIB3MF_OK)
    return Result<MeshScene>::Fail("cannot read the build items");
  Reader r(model.p, limits);
  DWORD unit = NMR::MODELUNIT_MILLIMETER;
  if (Lib().model_getunit(model.p, &unit) == LIB3MF_OK) r.scene().unit = UnitOf(unit);
  for (;;) {
    BOOL next = false;
    if (Lib().builditemiterator_movenext(items.p, &next) != LIB3MF_OK || !next) break;
    Held item, object;
    if (Lib().builditemiterator_getcurrent(items.p, &item.p) != LIB3MF_OK ||
        Lib().builditem_getobjectresource(item.p, &object.p) != LIB3MF_OK)
      return Result<MeshScene>::Fail("cannot read a build item");
    Transform t = kIdentity;
    NMR::MODELTRANSFORM m;
    if (Lib().builditem_getobjecttransform(item.p, &m) == LIB3MF_OK) t = FromLib(m);
    if (Status st = r.Object(object.p, t, 1); !st) return Result<MeshScene>::Fail(st.fault());
  }
  return std::move(r.scene());
}

}  // namespace orvel::exchange
