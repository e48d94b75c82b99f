// ZIP archives written with zlib's deflate.
#include "exchange/ZipWrite.h"

#include <zlib.h>

#include <limits>
#include <string>
#include <utility>

namespace orvel::exchange {

namespace {

// Builds a ZIP archive in memory, front to back, as one byte vector. ZipArchive deflates each
// entry whole, appends its local header, name and packed bytes, and keeps the header's facts in a
// Written; the central directory and the end records are then made from those. The Put functions
// append the low byte first, and out.size() serves as the file offset of whatever comes next.
// ZIP64 fields appear only where a size, offset or count reaches the limit of its classic field.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint16_t kDeflate = 8;
constexpr uint16_t kVersion = 20, kVersion64 = 45;
constexpr uint32_t kFull32 = 0xFFFFFFFF;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, uint32_t(v));
  Put32(out, uint32_t(v >> 32));
}

// A failure of the archive writer, whose archives are 3MF files.
Fault ZipFault(std::string words) {
  return Fault::Of(FaultKind::kMeshWriter).Field("3MF").Detail(std::move(words));
}

// The MS-DOS date and time words of `when`, in local time.
void DosTime(std::time_t when, uint16_t& date, uint16_t& time) {
  std::tm t{};
  localtime_r(&when, &t);
  const int year = t.tm_year + 1900;
  if (year < 1980) {  // the first moment ZIP holds
    date = 1 << 5 | 1, time = 0;
    return;
  }
  if (year > 2107) {  // the last one
    date = 127 << 9 | 12 << 5 | 31, time = 23 << 11 | 59 << 5 | 29;
    return;
  }
  // Seven bits of years since 1980, four of month, five of day: 5 March 2024 is 44 << 9 | 3 << 5 |
  // 5 = 22629. Seconds are halved to fit five bits, so 30 and 31 both store 15.
  date = uint16_t((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  time = uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

// The negative window bits ask for raw deflate, as ZIP brings its own header and checksum. Input
// goes in pieces of at most 1 GiB because zlib's counters here are uInt: 2.5 GiB makes three
// pieces, and only the last carries Z_FINISH. Empty input is a last piece of 0 bytes and still
// ends the stream.
Result<std::string> Deflated(std::string_view in) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return Result<std::string>::Fail(ZipFault("the compressor cannot start"));
  std::string out;
  out.resize(deflateBound(&z, uLong(std::min<std::size_t>(in.size(), 1u << 30))) + 64);
  std::size_t used = 0, at = 0;
  int r = Z_OK;
  while (r != Z_STREAM_END) {
    const std::size_t piece = std::min<std::size_t>(in.size() - at, 1u << 30);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + at));
    z.avail_in = uInt(piece);
    const bool last = at + piece == in.size();
    do {
      // Grown before the call, so there is always room going in. If avail_out is 0 afterwards,
      // zlib may hold more output, and the loop runs again.
      if (out.size() - used < 65536) out.resize(out.size() * 2 + 65536);
      const std::size_t room = std::min<std::size_t>(out.size() - used, 1u << 30);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = uInt(room);
      r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      used += room - z.avail_out;
      if (r == Z_STREAM_ERROR) {
        deflateEnd(&z);
        return Result<std::string>::Fail(ZipFault("the compressor failed"));
      }
    } while (z.avail_out == 0 || (last && r != Z_STREAM_END));
    at += piece;
  }
  deflateEnd(&z);
  out.resize(used);
  return out;
}

uint32_t Crc(std::string_view in) {
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t at = 0; at < in.size();) {
    const std::size_t piece = std::min<std::size_t>(in.size() - at, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data() + at), uInt(piece));
    at += piece;
  }
  return uint32_t(crc);
}

struct Written {
  uint32_t crc;
  uint64_t packed, size, offset;
  bool zip64;
};

}  // namespace

Result<std::vector<uint8_t>> ZipArchive(const std::vector<ZipEntry>& entries, std::time_t when) {
  using R = Result<std::vector<uint8_t>>;
  uint16_t date = 0, time = 0;
  DosTime(when, date, time);
  std::vector<uint8_t> out;
  std::vector<Written> written;
  for (const ZipEntry& e : entries) {
    if (e.name.size() > 0xFFFF) return R::Fail(ZipFault("an entry's name is too long: " + e.name));
    auto packed = Deflated(e.bytes);
    if (!packed) return R::Fail(packed.fault());
    // Built before the header is put, so out.size() is where this entry starts. The test is >=
    // because 0xFFFFFFFF itself is the mark that sends a reader to the ZIP64 field.
    const Written w{Crc(e.bytes), packed.value().size(), e.bytes.size(), out.size(),
                    packed.value().size() >= kFull32 || e.bytes.size() >= kFull32};
    Put32(out, kLocalSignature);
    Put16(out, w.zip64 ? kVersion64 : kVersion);
    Put16(out, 1 << 11);  // names in UTF-8
    Put16(out, kDeflate);
    Put16(out, time);
    Put16(out, date);
    Put32(out, w.crc);
    Put32(out, w.zip64 ? kFull32 : uint32_t(w.packed));
    Put32(out, w.zip64 ? kFull32 : uint32_t(w.size));
    Put16(out, uint32_t(e.name.size()));
    // Two bytes of id, two of length and two 64-bit sizes: 4 + 16 = 20.
    Put16(out, w.zip64 ? 20 : 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    if (w.zip64) {
      Put16(out, 0x0001);
      Put16(out, 16);
      Put64(out, w.size);
      Put64(out, w.packed);
    }
    out.insert(out.end(), packed.value().begin(), packed.value().end());
    written.push_back(w);
  }
  const uint64_t directory = out.size();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Written& w = written[k];
    const bool far = w.offset >= kFull32;
    // 16 for the two sizes, 8 for the offset. A small entry starting past 4 GiB needs 8; a large
    // one there needs 24, and its header states 24 + 4 = 28.
    const uint16_t extra = uint16_t((w.zip64 ? 16 : 0) + (far ? 8 : 0));
    Put32(out, kCentralSignature);
    Put16(out, 3 << 8 | (extra ? kVersion64 : kVersion));  // made on a Unix system
    Put16(out, extra ? kVersion64 : kVersion);
    Put16(out, 1 << 11);
    Put16(out, kDeflate);
    Put16(out, time);
    Put16(out, date);
    Put32(out, w.crc);
    Put32(out, w.zip64 ? kFull32 : uint32_t(w.packed));
    Put32(out, w.zip64 ? kFull32 : uint32_t(w.size));
    Put16(out, uint32_t(entries[k].name.size()));
    Put16(out, extra ? extra + 4u : 0u);
    Put16(out, 0);               // no comment
    Put16(out, 0);               // disk 0
    Put16(out, 0);               // no internal attributes
    Put32(out, 0100644u << 16);  // a regular file, rw-r--r--
    Put32(out, far ? kFull32 : uint32_t(w.offset));
    out.insert(out.end(), entries[k].name.begin(), entries[k].name.end());
    if (extra) {
      Put16(out, 0x0001);
      Put16(out, extra);
      // The order is fixed, and only values whose 32-bit field holds 0xFFFFFFFF may stand here.
      if (w.zip64) Put64(out, w.size), Put64(out, w.packed);
      if (far) Put64(out, w.offset);
    }
  }
  // Taken before the ZIP64 records are appended, as they are no part of the directory.
  const uint64_t directorySize = out.size() - directory;
  const bool zip64 = entries.size() >= 0xFFFF || directory >= kFull32 || directorySize >= kFull32;
  if (zip64) {
    const uint64_t record = out.size();
    Put32(out, kZip64EndSignature);
    // Two 16-bit, two 32-bit and four 64-bit fields follow: 4 + 8 + 32 = 44.
    Put64(out, 44);  // the record's size after this field
    Put16(out, 3 << 8 | kVersion64);
    Put16(out, kVersion64);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, entries.size());
    Put64(out, entries.size());
    Put64(out, directorySize);
    Put64(out, directory);
    // The locator must lie right before the end record, where readers look for it.
    Put32(out, kZip64LocatorSignature);
    Put32(out, 0);
    Put64(out, record);
    Put32(out, 1);
  }
  Put32(out, kEndSignature);
  Put16(out, 0);
  Put16(out, 0);
  // One cause marks all four fields: with 70000 small entries the directory's size and offset are
  // also read from the ZIP64 record.
  Put16(out, zip64 ? 0xFFFF : uint32_t(entries.size()));
  Put16(out, zip64 ? 0xFFFF : uint32_t(entries.size()));
  Put32(out, zip64 ? kFull32 : uint32_t(directorySize));
  Put32(out, zip64 ? kFull32 : uint32_t(directory));
  Put16(out, 0);
  return out;
}

}  // namespace orvel::exchange
