// Welding by position.
#include "exchange/Weld.h"

#include <cstring>
#include <unordered_map>

namespace orvel::exchange {
namespace {

// Numbers distinct positions through a hash map keyed by the coordinates' bits, then rewrites a
// mesh's indices to those numbers. WeldPositions relies on WeldPlaces for both the new vertices
// and the mapping.
struct PlaceHash {
  size_t operator()(const Vec3& p) const {
    size_t h = 1469598103934665603ull;
    for (float f : p) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
    return h;
  }
};

}  // namespace

Welded WeldPlaces(const std::vector<Vec3>& positions) {
  Welded w;
  std::unordered_map<Vec3, uint32_t, PlaceHash> index;
  index.reserve(positions.size());
  w.placeOf.resize(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Vec3 p = positions[i];
    // Needed before the lookup: -0 equals 0 but has other bits, so the two would hash apart.
    for (float& f : p)
      if (f == 0) f = 0;  // -0 is the same place
    // Positions A, B, A give places A, B and placeOf 0, 1, 0.
    auto [it, fresh] = index.try_emplace(p, uint32_t(w.places.size()));
    if (fresh) w.places.push_back(p);
    w.placeOf[i] = it->second;
  }
  return w;
}

MeshObject WeldPositions(const MeshObject& m) {
  MeshObject out;
  out.name = m.name;
  out.colour = m.colour;
  out.hasColour = m.hasColour;
  Welded w = WeldPlaces(m.positions);
  out.positions = std::move(w.places);
  out.indices.reserve(m.indices.size());
  for (uint32_t i : m.indices)
    if (i < w.placeOf.size()) out.indices.push_back(w.placeOf[i]);
  out.indices.resize(out.indices.size() / 3 * 3);
  return out;
}

}  // namespace orvel::exchange
