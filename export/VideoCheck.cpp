// The container checks: a walk over MP4 boxes and WebM's EBML elements.
#include "export/VideoCheck.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace orvel {
namespace {

// Judges an MP4 or WebM file by its headers alone, jumping from the end of one box or element to
// the next without reading the payload between them. CheckVideoStructure picks the walk: CheckMp4
// steps with ReadBox, CheckWebm with ReadElement, which reads an id and a size through ReadVint.
// Both readers take the end of the enclosing range as a limit and refuse what would pass it, so
// positions stay within the limit and the unsigned limit - at cannot wrap. ParseProbedDuration
// stands apart and turns printed text into seconds.
uint64_t BigEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// --- MP4 -----------------------------------------------------------------------------------

struct Box {
  char type[5] = {};
  uint64_t start = 0, body = 0, end = 0;  // the header's start, the body's start, the end
};

// Reads the box at `at` inside [at, limit); false with `why` when it does not fit.
bool ReadBox(const ByteSource& in, uint64_t at, uint64_t limit, Box& box, std::string& why) {
  uint8_t head[16];
  if (limit - at < 8 || !in.read(at, head, 8)) {
    why = "a box header is cut off at byte " + std::to_string(at);
    return false;
  }
  std::memcpy(box.type, head + 4, 4);
  uint64_t size = BigEndian(head, 4);
  uint64_t header = 8;
  // Size 1 says that the real size follows the type as a 64-bit number, which makes the header 16
  // bytes long.
  if (size == 1) {
    if (limit - at < 16 || !in.read(at + 8, head + 8, 8)) {
      why = "a box header is cut off at byte " + std::to_string(at);
      return false;
    }
    size = BigEndian(head + 8, 8);
    header = 16;
  } else if (size == 0) {
    size = limit - at;  // to the end: what a muxer leaves before it writes the sizes
  }
  // A size smaller than the header would let a walk stand still or put the body behind the end.
  // Comparing with limit - at, not at + size with limit, keeps a huge 64-bit size from
  // overflowing.
  if (size < header || size > limit - at) {
    why = "the box \"" + std::string(box.type) + "\" at byte " + std::to_string(at) +
          " runs past the end of the file";
    return false;
  }
  box.start = at, box.body = at + header, box.end = at + size;
  return true;
}

Status CheckMp4(const ByteSource& in) {
  std::string why;
  int moov = 0, mdat = 0, boxes = 0;
  Box movie;
  // An accepted box is at least 8 bytes long and ends within the file, so the loop advances each
  // time and can stop only exactly at in.size.
  for (uint64_t at = 0; at < in.size;) {
    Box box;
    if (!ReadBox(in, at, in.size, box, why)) return Status::Fail(why);
    if (boxes++ == 0 && std::string(box.type) != "ftyp")
      return Status::Fail("no \"ftyp\" box at the start");
    // A second "moov" would overwrite movie, but the count check below refuses that file before
    // movie is used.
    if (std::string(box.type) == "moov") ++moov, movie = box;
    if (std::string(box.type) == "mdat") ++mdat;
    at = box.end;
  }
  if (boxes == 0) return Status::Fail("the file is empty");
  if (mdat != 1) return Status::Fail("no single \"mdat\" box (the frames)");
  if (moov != 1) return Status::Fail("no single \"moov\" box (the index written last)");
  bool header = false;
  int tracks = 0;
  // Looks at the direct children of "moov" only, with its end as the limit, so a child that
  // reaches beyond its parent is refused even when the file goes on.
  for (uint64_t at = movie.body; at < movie.end;) {
    Box box;
    if (!ReadBox(in, at, movie.end, box, why)) return Status::Fail(why);
    if (std::string(box.type) == "mvhd") header = true;
    if (std::string(box.type) == "trak") ++tracks;
    at = box.end;
  }
  if (!header || tracks == 0) return Status::Fail("the \"moov\" box lacks its header or tracks");
  return Status::Ok();
}

// --- WebM ----------------------------------------------------------------------------------

constexpr uint32_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kInfo = 0x1549A966,
                   kTracks = 0x1654AE6B, kCluster = 0x1F43B675, kCues = 0x1C53BB6B;

struct Element {
  uint32_t id = 0;
  uint64_t body = 0, end = 0;
  bool unknownSize = false;
};

// An EBML variable-length number at `at`: its length from the leading zero bits (1..max).
bool ReadVint(const ByteSource& in, uint64_t at, uint64_t limit, int max, bool keepMarker,
              uint64_t& value, int& length, bool& allOnes) {
  uint8_t first;
  if (at >= limit || !in.read(at, &first, 1) || first == 0) return false;
  // The position of the first set bit gives the length: 0x40 has its top bit clear and the next
  // one set, so the number takes 2 bytes. A zero byte was refused above, so the loop stops at 8 at
  // the latest.
  length = 1;
  while (!(first & (0x80 >> (length - 1)))) ++length;
  if (length > max || limit - at < uint64_t(length)) return false;
  uint8_t bytes[8];
  if (!in.read(at, bytes, size_t(length))) return false;
  // Sizes drop the marker bit: 0x40 0x02 gives 0, then (0 << 8) | 2 = 2. Ids keep it, as the
  // constants above do.
  value = keepMarker ? bytes[0] : (bytes[0] & (0xFF >> length));
  // All value bits set means an unknown size: 0xFF without its marker is 0x7F, which equals 0xFF
  // >> 1. With the marker kept this never holds, so it says nothing about ids.
  allOnes = value == uint64_t(0xFF >> length);
  for (int i = 1; i < length; ++i) {
    value = (value << 8) | bytes[i];
    allOnes = allOnes && bytes[i] == 0xFF;
  }
  return true;
}

bool ReadElement(const ByteSource& in, uint64_t at, uint64_t limit, Element& e, std::string& why) {
  uint64_t id = 0, size = 0;
  int idLength = 0, sizeLength = 0;
  bool ones = false, unknown = false;
  if (!ReadVint(in, at, limit, 4, true, id, idLength, ones) ||
      !ReadVint(in, at + idLength, limit, 8, false, size, sizeLength, unknown)) {
    why = "an element header is cut off or broken at byte " + std::to_string(at);
    return false;
  }
  e.id = uint32_t(id);
  e.body = at + idLength + sizeLength;
  e.unknownSize = unknown;
  if (unknown) {
    // With no size to go by, the element is taken to reach the limit; CheckWebm tests unknownSize
    // and refuses such an element.
    e.end = limit;
    return true;
  }
  if (size > limit - e.body) {
    why = "an element at byte " + std::to_string(at) + " runs past the end of the file";
    return false;
  }
  e.end = e.body + size;
  return true;
}

Status CheckWebm(const ByteSource& in) {
  std::string why;
  Element header;
  if (!ReadElement(in, 0, in.size, header, why)) return Status::Fail(why);
  if (header.id != kEbml || header.unknownSize) return Status::Fail("no EBML header");
  Element segment;
  if (!ReadElement(in, header.end, in.size, segment, why)) return Status::Fail(why);
  if (segment.id != kSegment) return Status::Fail("no Segment after the EBML header");
  if (segment.unknownSize)
    return Status::Fail("the Segment's size was never written (the file was not finished)");
  // ReadElement has already refused a Segment that passes the end of the file, so a difference
  // here can only mean bytes after it.
  if (segment.end != in.size) return Status::Fail("bytes follow the Segment");
  int info = 0, tracks = 0, clusters = 0, cues = 0;
  for (uint64_t at = segment.body; at < segment.end;) {
    Element e;
    if (!ReadElement(in, at, segment.end, e, why)) return Status::Fail(why);
    if (e.unknownSize) return Status::Fail("an element's size was never written");
    info += e.id == kInfo, tracks += e.id == kTracks;
    clusters += e.id == kCluster, cues += e.id == kCues;
    at = e.end;
  }
  if (!info || !tracks) return Status::Fail("the Segment lacks its Info or Tracks");
  if (!clusters) return Status::Fail("the Segment holds no frames (no Cluster)");
  if (!cues) return Status::Fail("the Segment lacks its Cues (the index written last)");
  return Status::Ok();
}

}  // namespace

Status CheckVideoStructure(const ByteSource& bytes, VideoContainer container) {
  if (bytes.size == 0) return Status::Fail("the file is empty");
  return container == VideoContainer::kMp4 ? CheckMp4(bytes) : CheckWebm(bytes);
}

Result<double> ParseProbedDuration(const std::string& printed) {
  std::string text = printed;
  // The whole text must be a number, so the line end that ffprobe prints has to go before parsing.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  double seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Text such as "N/A" fails to parse, and "12.5 s" leaves a tail that end exposes. from_chars
  // also accepts "inf" and "nan", hence the test for a finite value.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(seconds) || !(seconds > 0))
    return Result<double>::Fail("ffprobe finds no duration in it");
  return seconds;
}

}  // namespace orvel
