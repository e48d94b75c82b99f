// Corners that lie at the same place made one vertex: what printing formats and solid
// checks need, since a solid's seams (sharp edges, colour seams) split its corners.
#pragma once

#include "exchange/Mesh.h"

namespace orvel::exchange {

// `m` with one vertex per distinct position (bit for bit; -0 and 0 are one place), the
// triangles kept in order and winding, normals and per-vertex colours left out.
MeshObject WeldPositions(const MeshObject& m);

}  // namespace orvel::exchange
