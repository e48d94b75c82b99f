// The view's primitives drawn with fixed-function GL about the origin of the current matrix
// in the current colour: the solids from mesh/Geometry's meshes (the same ones the model
// export writes), the wire forms of sphere, cone and cylinder as GLU quadrics.
#pragma once

#include <cstdint>

namespace orvel::prims {

void SolidSphere(double radius, int32_t slices, int32_t stacks);
void WireSphere(double radius, int32_t slices, int32_t stacks);
// Cone and cylinder stand on the XY plane and rise along +z; their ends are capped.
void SolidCone(double base, double height, int32_t slices, int32_t stacks);
void WireCone(double base, double height, int32_t slices, int32_t stacks);
void SolidCylinder(double base, double top, double height, int32_t slices, int32_t stacks);
void WireCylinder(double base, double top, double height, int32_t slices, int32_t stacks);
void SolidCube(double edge);
void WireCube(double edge);
void SolidBox(float width, float height, float depth);
void SolidTorus(double inner, double outer, int32_t sides, int32_t rings);
void WireTorus(double inner, double outer, int32_t sides, int32_t rings);
void SolidIcosahedron(float size);
void WireIcosahedron(float size);
void SolidTetrahedron(float size);
void WireTetrahedron(float size);

}  // namespace orvel::prims
