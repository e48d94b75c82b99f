// Corners that lie at the same place made one vertex: what printing formats and solid
// checks need, since a solid's seams (sharp edges, colour seams) split its corners.
#pragma once

#include <vector>

#include "exchange/Mesh.h"

namespace orvel::exchange {

// The places of `positions` once each (bit for bit; -0 and 0 are one place), in the order
// they first come, and for each position the number of its place.
struct Welded {
  std::vector<Vec3> places;
  std::vector<uint32_t> placeOf;
};
Welded WeldPlaces(const std::vector<Vec3>& positions);

// `m` with one vertex per distinct position, the triangles kept in order and winding,
// normals and per-vertex colours left out.
MeshObject WeldPositions(const MeshObject& m);

}  // namespace orvel::exchange
