// 3D outline text over FTGL and fontconfig: fonts by family name, flat or extruded glyphs,
// UTF-8 text drawn with a face that covers all of its characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/Geometry.h"

namespace orvel::font {

// Registers a font of `family` with extrusion `depth` (a fraction of the glyph height;
// 0 makes flat glyphs) and returns its handle (1, 2, ...). Nothing touches GL here: the
// glyphs are made in the context that first draws them.
int32_t CreateOutlineFont(const std::string& family, float depth);

// Draws UTF-8 `text` with its baseline starting at (x, y, z) of the current matrix, glyphs
// `size` units high, in packed RGB `colour` (red + 256 green + 65536 blue), lit like the
// scene. `shareGroup` names the GL share group of the current context, so each group
// gets its own glyph objects. An unknown handle draws nothing.
void DrawText3D(int32_t font, int shareGroup, const std::string& text, float x, float y, float z,
                double size, int32_t colour);

// The closed solid of what DrawText3D draws for the same arguments, in the coordinates of
// the current matrix: the same face and glyph height, extruded by the font's depth (a flat
// font gives front and back faces only). Empty for an unknown handle or an empty text.
geometry::Mesh TextMesh(int32_t font, const std::string& text, float x, float y, float z,
                        double size);

// Whether each text's glyphs are kept as one display list (the default) or walked through
// the font at every drawing; both give the same picture.
void KeepTextGeometry(bool on);

// Frees the glyph objects and kept texts of one share group; call with a context of that
// group current, before its last context is destroyed.
void ReleaseShareGroup(int shareGroup);

// The font file for `text` in `family`: fontconfig's face for the family when it has every
// character of the text, else the first of Comic Neue and DejaVu Sans (by their installed
// paths) that has, else DejaVu Sans; empty when there is no face at all.
std::string FaceFileFor(const std::string& family, const std::string& text);

}  // namespace orvel::font
