// Chooses the reader by the model file's extension and keeps the one model that is drawn.
#include "render/ModelLoad.h"

#include <new>

#include "exchange/MeshRead.h"
#include "render/MemoryLimit.h"
#include "render/Model.h"
#include "render/ModelFile.h"

namespace orvel {

Status LoadModel(const std::filesystem::path& path) {
  if (!exchange::MeshFormatOf(path)) {
    const Status st = LoadModelFile(path);
    // The point list is what is drawn from now on (a failed load hides it); the mesh
    // goes, with its memory.
    ModelIsMesh = false;
    ModelMesh = {};
    return st;
  }
  try {
    auto mesh = exchange::ReadMeshFile(path, exchange::ReadLimits{MemoryLimit()});
    if (!mesh) return Status::Fail(mesh.error());
    ModelMesh = std::move(mesh).value();
    ModelIsMesh = true;
    // The rows of an earlier point list are not drawn again; their memory goes.
    ModelRows = {};
    ModelCount = 0;
    ++ModelGeneration;
    return Status::Ok();
  } catch (const std::bad_alloc&) {
    return Status::Fail("not enough memory to read " + path.string());
  }
}

}  // namespace orvel
