// What glTF files store beyond plain floats, read for the scene reader: accessors of any
// component type, normalised or not (quantised meshes), with sparse substitutions; and the
// extensions a file requires, refused by name unless we read them.
#pragma once

#include <tiny_gltf.h>

#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "scene/Result.h"

namespace orvel::exchange::detail {

// The values of accessor `index`, element after element, `components` numbers each (1 for
// SCALAR, 3 for VEC3 ...). Integers are taken as they are, or, when the accessor is
// normalised (or `normalise` asks, as colours are always read), mapped to 0..1 or -1..1.
// A sparse accessor's substitutions are applied over its view's values, or over zeros
// when it has no view. Fails with `what` in the message when the data runs past its view
// or buffer, or the values would need more memory than `limits` allow.
Status AccessorValues(const tinygltf::Model& m, int index, const char* what, bool normalise,
                      const ReadLimits& limits, std::vector<double>& out, int& components);

// Fails, naming the extension, when the file requires one we do not read, or when a mesh
// is compressed (Draco, meshopt) and has no uncompressed data to read instead.
Status CheckExtensions(const tinygltf::Model& m);

// The glTF library's failure to load as a reader's message: the library's own words for
// malformed JSON and damaged GLB chunks put plainly, the others as they are.
std::string LoaderMessage(const std::string& error, bool binary);

}  // namespace orvel::exchange::detail
