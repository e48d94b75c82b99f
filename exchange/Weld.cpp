// Welding by position.
#include "exchange/Weld.h"

#include <cstring>
#include <unordered_map>

namespace orvel::exchange {
namespace {

struct PlaceHash {
  size_t operator()(const Vec3& p) const {
    size_t h = 1469598103934665603ull;
    for (float f : p) {
      if (f == 0) f = 0;  // -0 is the same place
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
    return h;
  }
};

}  // namespace

MeshObject WeldPositions(const MeshObject& m) {
  MeshObject out;
  out.name = m.name;
  out.colour = m.colour;
  out.hasColour = m.hasColour;
  std::unordered_map<Vec3, uint32_t, PlaceHash> index;
  std::vector<uint32_t> map(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 p = m.positions[i];
    for (float& f : p)
      if (f == 0) f = 0;
    auto [it, fresh] = index.try_emplace(p, uint32_t(out.positions.size()));
    if (fresh) out.positions.push_back(p);
    map[i] = it->second;
  }
  out.indices.reserve(m.indices.size());
  for (uint32_t i : m.indices)
    if (i < map.size()) out.indices.push_back(map[i]);
  out.indices.resize(out.indices.size() / 3 * 3);
  return out;
}

}  // namespace orvel::exchange
