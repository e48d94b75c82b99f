// The binary STL reader's pieces, for reading a large file in pieces rather than whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exchange/Mesh.h"
#include "exchange/MeshRead.h"
#include "scene/Result.h"

namespace orvel::exchange {

inline constexpr uint64_t kStlHeaderBytes = 84;  // 80 free bytes and the triangle count
inline constexpr uint64_t kStlRecordBytes = 50;  // normal, three corners, attribute word

// Whether a file of `size` bytes whose count field says `count` is binary STL.
inline bool IsBinaryStlSize(uint64_t size, uint32_t count) {
  return size >= kStlHeaderBytes && size - kStlHeaderBytes == uint64_t(count) * kStlRecordBytes;
}

// Fills one object from the 50-byte records of a binary STL, record by record.
class BinaryStlBuilder {
 public:
  // Makes room for `count` triangles, or fails when the limits do not allow them.
  Status Begin(uint32_t count, const ReadLimits& limits);
  // Adds `n` whole records; fails at a corner that is not a finite number.
  Status Add(const unsigned char* records, std::size_t n);
  MeshScene Finish();

 private:
  MeshObject object_;
  uint64_t added_ = 0;
};

}  // namespace orvel::exchange
