// The model command's load: a mesh file by its extension, every other name as a point list.
#pragma once

#include <filesystem>

#include "scene/Result.h"

namespace orvel {

// A name ending in .stl, .obj, .ply, .off, .gltf, .glb or .3mf (in any case) is read as a
// mesh into ModelMesh, whole or not at all: a failure leaves the model as it was. Every
// other name goes to LoadModelFile, exactly as before. Either way the caller sets
// ModelLoaded from the result; ModelGeneration moves on with every new model.
Status LoadModel(const std::filesystem::path& path);

}  // namespace orvel
