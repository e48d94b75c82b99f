// ZIP archives made byte by byte for the 3MF tests: parts stored or deflated, with the
// sizes their headers declare given on purpose where a test wants them to lie.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/exchange/MeshBytes.h"

namespace orvel::exchange::testing {

// Builds whole ZIP archives in memory and, on top of them, 3MF packages. Each part is packed on
// its own, then written behind a local header and listed again in the central directory, which
// follows the last part. The 3MF helpers make XML strings that end up in a model part, which joins
// two fixed parts in the archive. A false size passes from the caller into the headers alone; the
// packed bytes do not change.
struct ZipPart {
  std::string name;
  std::string data;
  bool deflate = true;
  std::optional<uint32_t> declaredSize{};  // unset: the true size
};

inline std::string Deflated(const std::string& data) {
  z_stream z{};
  // Negative window bits give raw deflate without the zlib header and trailer, as method 8 in a
  // ZIP expects.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // The bound holds for a single deflate call, so one Z_FINISH can complete the stream; total_out
  // then trims the slack.
  std::string out(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string Zip(const std::vector<ZipPart>& parts) {
  std::string zip, directory;
  for (const ZipPart& p : parts) {
    const std::string body = p.deflate ? Deflated(p.data) : p.data;
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(p.data.data()), uInt(p.data.size())));
    // Only the uncompressed size can be false. The packed size stays true, so a reader can still
    // step to the next part.
    const uint32_t size = p.declaredSize.value_or(uint32_t(p.data.size()));
    const uint16_t method = p.deflate ? 8 : 0;
    // Taken before the local header is appended, because the directory entry must point at that
    // header's first byte.
    const uint32_t offset = uint32_t(zip.size());
    // These fields stand in the same order in both headers, so a false size appears in both alike.
    // The date 0x21 is 1 << 5 | 1, the first of January 1980, the earliest a ZIP can hold.
    auto common = [&](std::string& s) {
      Put16(s, 20), Put16(s, 0), Put16(s, method), Put16(s, 0), Put16(s, 0x21);
      Put32(s, crc), Put32(s, uint32_t(body.size())), Put32(s, size);
      Put16(s, uint16_t(p.name.size())), Put16(s, 0);
    };
    Put32(zip, 0x04034b50);
    common(zip);
    zip += p.name + body;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    common(directory);
    Put16(directory, 0), Put16(directory, 0), Put16(directory, 0), Put32(directory, 0);
    Put32(directory, offset);
    directory += p.name;
  }
  const uint32_t at = uint32_t(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0), Put16(zip, 0), Put16(zip, uint16_t(parts.size())),
      Put16(zip, uint16_t(parts.size()));
  Put32(zip, uint32_t(directory.size())), Put32(zip, at), Put16(zip, 0);
  return zip;
}

// A 3MF package around the model part's XML (its <resources> and <build> contents).
inline std::string ThreeMf(const std::string& resources, const std::string& build,
                           std::optional<uint32_t> declaredModelSize = {}) {
  const std::string types =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/>)"
      R"(</Types>)";
  const std::string rels =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Target="/3D/3dmodel.model" Id="rel0" )"
      R"(Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>)";
  const std::string model =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<model unit="millimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">)"
      "<resources>" +
      resources + "</resources><build>" + build + "</build></model>";
  // ZIP entry names have no leading slash, though the relationship's target does. Only the model
  // part takes the declared size.
  return Zip({{"[Content_Types].xml", types},
              {"_rels/.rels", rels},
              {"3D/3dmodel.model", model, true, declaredModelSize}});
}

// One triangle as a 3MF mesh object.
inline std::string TriangleObject(int id) {
  return "<object id=\"" + std::to_string(id) +
         R"(" type="model"><mesh><vertices><vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/>)"
         R"(<vertex x="0" y="1" z="0"/></vertices><triangles><triangle v1="0" v2="1" v3="2"/>)"
         R"(</triangles></mesh></object>)";
}

// Objects 2..levels+1, each of two components of the one below, over the triangle 1: the
// top one places 2^levels triangles.
inline std::string DoublingComponents(int levels) {
  std::string s = TriangleObject(1);
  // With levels = 3, object 4 places 3 twice, 3 places 2 twice and 2 places the triangle twice: 8
  // triangles. With 0 the triangle stands alone.
  for (int i = 2; i <= levels + 1; ++i)
    s += "<object id=\"" + std::to_string(i) +
         "\" type=\"model\"><components><component objectid=\"" + std::to_string(i - 1) +
         "\"/><component objectid=\"" + std::to_string(i - 1) + "\"/></components></object>";
  return s;
}

}  // namespace orvel::exchange::testing
