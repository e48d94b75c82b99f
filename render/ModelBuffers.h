// The loaded model in GL buffers of the current context, made once per load and drawn in
// one call: a point list's strips and fans as indexed triangles in runs of rows, a mesh as
// its vertices (and indices). The system GL draws the model through these.
#pragma once

#include <cstdint>
#include <memory>

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"

namespace orvel {

class ModelBuffers {
 public:
  ModelBuffers();
  ~ModelBuffers();
  ModelBuffers(const ModelBuffers&) = delete;
  ModelBuffers& operator=(const ModelBuffers&) = delete;

  // Draws the groups (not empty) from buffers, made first when these do not hold that
  // generation in the current context; false, with nothing drawn, when GL cannot hold them.
  bool DrawGroups(const ModelGroups& groups, uint64_t generation);
  // The same for a mesh.
  bool DrawMesh(const exchange::MeshScene& mesh, uint64_t generation);

 private:
  struct Prepared;
  std::unique_ptr<Prepared> prepared_;
};

// The rows one indexed draw of a model of `rows` rows spans at most: the system GL draws a
// model in runs of consecutive groups that reach this many rows each (16-bit indices up
// to 65,536 rows, 32-bit beyond). The whole model, up to 16,777,216 rows.
int64_t ModelBatchRows(int64_t rows);
// Makes every model prepared from now on drawn in runs of `rows` rows (0: as
// ModelBatchRows chooses), for measuring the frame time over the run size.
void SetModelBatchRows(int64_t rows);

}  // namespace orvel
