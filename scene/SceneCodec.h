// The scene file's record: 28053 bytes, fields packed little-endian in record order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scene/Result.h"
#include "scene/Scene.h"

namespace orvel {

inline constexpr size_t kRecordSize = 28053;
inline constexpr size_t kFieldBytesWithoutText = 27951;
inline constexpr size_t kMaxTextBytes = kRecordSize - kFieldBytesWithoutText;  // 102

// Sum of the 51 texts' lengths in Windows-1251 bytes.
size_t TextBytes(const SceneRecord& s);

// The whole record, padded with zeros to 28053 bytes. Fails, naming the limit, when
// the texts take more than 102 bytes.
Result<std::vector<uint8_t>> EncodeScene(const SceneRecord& s);

// Decodes a record from the start of `bytes`. Succeeds only when every field fits in
// the bytes given (the trailing padding may be missing); bytes after the record are
// ignored. A negative text length or one that runs past the record fails.
Result<SceneRecord> DecodeScene(std::span<const uint8_t> bytes);

}  // namespace orvel
