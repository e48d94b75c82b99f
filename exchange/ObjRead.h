// The OBJ reader fed a piece of the file at a time, so that a large file's bytes are never
// held whole beside its meshes (ReadObj is the same over bytes held whole).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "exchange/Mesh.h"
#include "exchange/MeshRead.h"
#include "scene/Result.h"

namespace orvel::exchange {

class ObjPieces {
 public:
  // `fileBytes`: the size of the whole file, counted with its side files in the budget.
  ObjPieces(uint64_t fileBytes, const SideFiles& side, const ReadLimits& limits);
  ~ObjPieces();
  // Whole lines of the file, in order; with `last`, the rest of the file, whose last line
  // may lack its line end (and is then refused as cut short).
  Status Feed(std::string_view lines, bool last);
  // The meshes; the reader is done after it.
  Result<MeshScene> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orvel::exchange
