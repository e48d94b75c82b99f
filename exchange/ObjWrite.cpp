// OBJ with its MTL: per object its places once ("v"), its normals once each ("vn"), and
// faces whose corners name a place and a normal, so solids stay closed where a hard edge
// splits the normals; one material per object.
#include <cstring>
#include <unordered_map>

#include "exchange/MeshWrite.h"
#include "exchange/TextNumbers.h"
#include "exchange/Weld.h"

namespace orvel::exchange {
namespace {

// A name as OBJ and MTL hold it: on one word, the blanks made underscores.
std::string OneWord(const std::string& name) {
  std::string s;
  for (char c : name) s += (c == ' ' || c == '\t' || c == '\n' || c == '\r') ? '_' : c;
  return s;
}

// A material's name: the object's, with its number, so that two objects never share one.
std::string MaterialName(const MeshObject& o, size_t i) {
  return OneWord(o.name) + "_" + std::to_string(i);
}

std::string LineSafe(const std::string& name) {
  std::string s;
  for (char c : name) s += (c == '\n' || c == '\r') ? ' ' : c;
  return s;
}

struct NormalHash {
  size_t operator()(const Vec3& n) const {
    uint32_t b[3];
    std::memcpy(b, n.data(), sizeof b);
    return (size_t(b[0]) * 73856093u) ^ (size_t(b[1]) * 19349663u) ^ (size_t(b[2]) * 83492791u);
  }
};

}  // namespace

Rgb8 MeanColour(const MeshObject& o) {
  if (!HasVertexColours(o)) return o.hasColour ? o.colour : Rgb8{};
  uint64_t r = 0, g = 0, b = 0;
  for (const Rgb8& c : o.colours) r += c.r, g += c.g, b += c.b;
  const uint64_t n = o.colours.size();
  return {uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)};
}

std::string WriteObj(const MeshScene& scene, const std::string& mtlName) {
  std::string t = "# orvel scene\nmtllib " + LineSafe(mtlName) + "\n";
  size_t bytes = 0;
  for (const MeshObject& o : scene.objects)
    bytes += o.positions.size() * 40 + o.indices.size() * 12;
  t.reserve(bytes + 64);
  // OBJ numbers places and normals from 1 across the whole file.
  uint64_t placeBase = 1, normalBase = 1;
  std::vector<uint32_t> normalOf;
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    t += "o " + OneWord(o.name) + "\n";
    const Welded w = WeldPlaces(o.positions);
    const bool coloured = HasVertexColours(o);
    std::vector<int64_t> firstCorner;
    if (coloured) {
      firstCorner.assign(w.places.size(), -1);
      for (size_t i = 0; i < o.positions.size(); ++i)
        if (firstCorner[w.placeOf[i]] < 0) firstCorner[w.placeOf[i]] = int64_t(i);
    }
    for (size_t i = 0; i < w.places.size(); ++i) {
      const Vec3& p = w.places[i];
      t += "v ";
      detail::AppendNumbers(t, {p[0], p[1], p[2]});
      if (coloured) {
        const Rgb8& c = o.colours[size_t(firstCorner[i])];
        t += ' ';
        detail::AppendNumbers(t, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
      }
      t += '\n';
    }
    const bool normals = o.normals.size() == o.positions.size();
    uint32_t distinct = 0;
    if (normals) {
      std::unordered_map<Vec3, uint32_t, NormalHash> seen;
      normalOf.resize(o.normals.size());
      for (size_t i = 0; i < o.normals.size(); ++i) {
        auto [it, fresh] = seen.try_emplace(o.normals[i], distinct);
        if (fresh) {
          const Vec3& n = o.normals[i];
          t += "vn ";
          detail::AppendNumbers(t, {n[0], n[1], n[2]});
          t += '\n';
          ++distinct;
        }
        normalOf[i] = it->second;
      }
    }
    t += "usemtl " + MaterialName(o, k) + "\n";
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
      t += 'f';
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = o.indices[i + size_t(c)];
        t += ' ';
        detail::AppendWhole(t, placeBase + w.placeOf[v]);
        if (normals) {
          t += "//";
          detail::AppendWhole(t, normalBase + normalOf[v]);
        }
      }
      t += '\n';
    }
    placeBase += w.places.size();
    normalBase += distinct;
  }
  return t;
}

std::string WriteMtl(const MeshScene& scene) {
  std::string t = "# orvel scene materials\n";
  for (size_t k = 0; k < scene.objects.size(); ++k) {
    const MeshObject& o = scene.objects[k];
    const Rgb8 c = MeanColour(o);
    t += "newmtl " + MaterialName(o, k) + "\nKd ";
    detail::AppendNumbers(t, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
    t += "\nKa 0 0 0\nKs 0 0 0\nd 1\nillum 1\n";
  }
  return t;
}

}  // namespace orvel::exchange
