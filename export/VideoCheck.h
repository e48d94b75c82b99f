// What a video file that ffmpeg reported as made must show before it replaces the old
// one: ffmpeg can end with status 0 after failing to write its trailer (a disk that filled
// at the end), which leaves a file no player opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "scene/Result.h"

namespace orvel {

enum class VideoContainer { kMp4, kWebm };

// The bytes of a file: its size, and a reader of `n` bytes at `offset` (false when they
// cannot be read).
struct ByteSource {
  uint64_t size = 0;
  std::function<bool(uint64_t offset, void* into, size_t n)> read;
};

// Checks the container's frame from its bytes, never past their end: MP4's top-level boxes
// start with "ftyp" and tile the file exactly, with one "mdat" and one "moov" that holds
// "mvhd" and at least one "trak"; WebM is an EBML header and one Segment of known size that
// ends at the file's end, its elements tiling it, with Info, Tracks, Cues and at least one
// Cluster. The failure says what is wrong.
Status CheckVideoStructure(const ByteSource& bytes, VideoContainer container);

// The duration a short run of ffprobe printed ("12.000000\n"), or the failure it shows.
Result<double> ParseProbedDuration(const std::string& printed);

}  // namespace orvel
