// The model command's load: a mesh file by its extension, every other name as a point list.
#pragma once

#include <filesystem>

#include "exchange/FormatRules.h"
#include "exchange/MemoryLimit.h"
#include "scene/Result.h"

namespace orvel {

// A name ending in .stl, .obj, .ply, .off, .gltf, .glb or .3mf (in any case) is read as a
// mesh into ModelMesh, whole or not at all: a failure leaves the model as it was. Every
// other name goes to LoadModelFile, exactly as before. Either way the caller sets
// ModelLoaded from the result; ModelGeneration moves on with every new model.
// A mesh is brought into the scene's frame by the format table (ToSceneFrame): `frame`
// says what one scene unit is and, where the user chose it, the file's up axis. The point
// list is never turned or scaled.
// A mesh file that is empty, or draws nothing (points, lines, slices only), is refused with
// FaultKind::kEmptyModelFile or kNoTriangles, its name before the English words.
Status LoadModel(const std::filesystem::path& path, const exchange::FileFrame& frame = {});

// The model command of the editor and of every orvel-scene command: LoadModel, then
// ModelLoaded set from its result (True after a load, False after a failed one).
Status LoadSharedModel(const std::filesystem::path& path, const exchange::FileFrame& frame = {});

// The menu command's load: reads the file and replaces ModelRows and ModelCount. A file
// that cannot be opened, or is too large for the rows or the memory, leaves them as they
// were; a file that fails while being read (a read error, a row past the last) leaves the
// rows stored up to the error. The caller sets ModelLoaded from the result. A regular
// file is read in pieces, so its bytes never sit in memory beside the rows.
// Only a regular file is read: a FIFO or device is refused unread (kNotARegularFile), as
// opening or reading one could wait forever. The memory the read needs (ModelReadNeed) is
// checked against the memory available now (`memory`) before anything is allocated.
Status LoadModelFile(const std::filesystem::path& path, const MemorySources& memory = {});

}  // namespace orvel
