// Vertex and normal generation for the view's solids (sphere, cone, cylinder, cube, box,
// torus, icosahedron, tetrahedron) and the wire edges of our own ones. Pure arithmetic, no GL, so
// it is testable anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvel::geometry {

using Vec3 = std::array<float, 3>;

// Triangles, three vertices each, with one normal per vertex.
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
};

// Line segments, two points each, with the normal of the solid's surface at each point, so
// a wire solid is lit as the solid is. Where an edge is the crease of two flat faces, its
// normal is halfway between theirs.
struct Edges {
  std::vector<Vec3> points;
  std::vector<Vec3> normals;
};

// Subdivision counts beyond this are clamped, so a bad scene value cannot exhaust memory.
inline constexpr int32_t kMaxSubdivisions = 512;

// Sphere about the origin with its poles on the z axis: `slices` meridians, `stacks` bands
// from +z to -z. The poles are single points with a fan of triangles each, so no triangle
// is degenerate; smooth normals. Slices and stacks are taken as at least 2.
Mesh Sphere(float radius, int32_t slices, int32_t stacks);

// Tube from z = 0 (radius `base`) to z = `height` (radius `top`) in `stacks` bands, closed
// by a disk at each end whose radius is not 0; an end of radius 0 is one apex point. Smooth
// normals on the tube, flat ones on the disks. Slices are at least 2, stacks at least 1.
Mesh Cylinder(float base, float top, float height, int32_t slices, int32_t stacks);
inline Mesh Cone(float base, float height, int32_t slices, int32_t stacks) {
  return Cylinder(base, 0, height, slices, stacks);
}

// Axis-aligned box centred on the origin; flat face normals.
Mesh Box(float width, float height, float depth);
Edges BoxEdges(float width, float height, float depth);
inline Mesh Cube(float edge) { return Box(edge, edge, edge); }
inline Edges CubeEdges(float edge) { return BoxEdges(edge, edge, edge); }

// Ring about the z axis: the tube of radius `inner` runs around a circle of radius `outer`
// in the XY plane. `sides` are the tube's subdivisions, `rings` the circle's. Fewer than two
// of either gives nothing; smooth normals.
Mesh Torus(float inner, float outer, int32_t sides, int32_t rings);
Edges TorusEdges(float inner, float outer, int32_t sides, int32_t rings);

// Regular solids with their vertices on a sphere of radius `size`; flat face normals.
Mesh Icosahedron(float size);
Edges IcosahedronEdges(float size);
Mesh Tetrahedron(float size);
Edges TetrahedronEdges(float size);

}  // namespace orvel::geometry
