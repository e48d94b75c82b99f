// Chooses the reader by the model file's extension and keeps the one model that is drawn.
#include "render/ModelLoad.h"

#include <malloc.h>

#include <new>

#include "exchange/MemoryLimit.h"
#include "exchange/MeshRead.h"
#include "exchange/ModelFile.h"
#include "render/Model.h"
#include "scene/SharedState.h"

namespace orvel {

namespace {

// Freed memory the C library keeps for the process instead of handing it back at once.
// The software GL allocates memory for the vertices of each large draw and frees it
// after; with the library's default it gave the freed top of the heap back to the system
// every frame and faulted it in again on the next, a quarter of a large mesh's frame time.
constexpr int kKeptFreeMemory = 128 << 20;

}  // namespace

Status LoadModelFile(const std::filesystem::path& path, const MemorySources& memory) {
  ModelData data;
  const Status st = ReadModelFile(path, data, memory);
  if (data.Rows.empty()) return st;  // failed before the rows were made: the model stays
  ModelRows = std::move(data.Rows);
  ModelCount = data.Count;
  ++ModelGeneration;
  return st;
}

Status LoadModel(const std::filesystem::path& path, const exchange::FileFrame& frame) {
  const auto format = exchange::MeshFormatOf(path);
  if (!format) {
    const Status st = LoadModelFile(path);
    // The point list is what is drawn from now on (a failed load hides it); the mesh
    // goes, with its memory.
    ModelIsMesh = false;
    ModelMesh = {};
    return st;
  }
  try {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 &&
        !ec)
      return Status::Fail(Fault::Of(FaultKind::kEmptyModelFile).File(path).Where(path));
    auto mesh = exchange::ReadMeshFile(path, exchange::ReadLimits{MemoryLimit()});
    if (!mesh) return Status::Fail(mesh.fault());
    size_t triangles = 0;
    for (const exchange::MeshObject& o : mesh.value().objects) triangles += o.indices.size() / 3;
    if (triangles == 0)
      return Status::Fail(Fault::Of(FaultKind::kNoTriangles).File(path).Where(path));
    auto placed = exchange::ToSceneFrame(std::move(mesh).value(), *format, frame);
    if (!placed) return Status::Fail(Fault(placed.fault()).File(path).Where(path));
    ModelMesh = std::move(placed).value();
    ModelIsMesh = true;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    // The rows of an earlier point list are not drawn again; their memory goes.
    ModelRows = {};
    ModelCount = 0;
    ++ModelGeneration;
    return Status::Ok();
  } catch (const std::bad_alloc&) {
    return Status::Fail(Fault::Of(FaultKind::kNotEnoughMemory).Field("the model").Where(path));
  }
}

Status LoadSharedModel(const std::filesystem::path& path, const exchange::FileFrame& frame) {
  Status st = LoadModel(path, frame);
  ModelLoaded = st ? kTrue : kFalse;
  return st;
}

}  // namespace orvel
