// Text as a closed solid: FreeType glyph outlines flattened, resolved with the nonzero
// winding rule and tessellated, then extruded into front, back and side walls. Laid out
// as the outline font draws it: pen advances and kerning of the face at `units` per em.
#pragma once

#include <string>

#include "mesh/Geometry.h"

namespace orvel::geometry {

// `text` (UTF-8) set in the face of `faceFile` with glyphs `units` high, its baseline
// from the origin along +x; the front face at z = 0 facing +z, the back at z = -depth.
// Triangles are wound outward with flat normals. Nothing for an unreadable face.
Mesh TextSolid(const std::string& faceFile, const std::string& text, float units, float depth);

}  // namespace orvel::geometry
