// Mesh files made byte by byte for the reader tests and the fuzz seeds: binary STL, PLY of
// either byte order, glTF with its buffer inline.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvel::exchange::testing {

inline void PutFloat(std::string& s, float f, bool big = false) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) s.push_back(char(big ? (u >> (24 - 8 * i)) : (u >> (8 * i))));
}
inline void Put32(std::string& s, uint32_t u, bool big = false) {
  for (int i = 0; i < 4; ++i) s.push_back(char(big ? (u >> (24 - 8 * i)) : (u >> (8 * i))));
}
inline void Put16(std::string& s, uint16_t u) {
  s.push_back(char(u & 0xFF));
  s.push_back(char(u >> 8));
}

struct Tri {
  float n[3];
  float v[3][3];
};

// A binary STL: `header` padded to 80 bytes, the count, the records.
inline std::string BinaryStl(const std::vector<Tri>& tris, std::string header = "made here") {
  header.resize(80, ' ');
  std::string s = header;
  Put32(s, uint32_t(tris.size()));
  for (const Tri& t : tris) {
    for (float f : t.n) PutFloat(s, f);
    for (const auto& v : t.v)
      for (float f : v) PutFloat(s, f);
    Put16(s, 0);
  }
  return s;
}

inline std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v =
        uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int j = 3; j >= 0; --j) out.push_back(k[(v >> (6 * j)) & 63]);
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8;
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

// One triangle (0,0,0) (1,0,0) (0,1,0) as positions, indices 0 1 2 as shorts (with two
// bytes of padding), in one buffer.
inline std::string TriangleBuffer() {
  std::string b;
  const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  for (float f : p) PutFloat(b, f);
  Put16(b, 0), Put16(b, 1), Put16(b, 2), Put16(b, 0);
  return b;
}

// A glTF of that triangle under a node with `nodeExtra` (its transform members) and a
// material of base colour `colour`; `accessorCount` and `uri` may be overridden to make
// it bad.
inline std::string TriangleGltf(const std::string& nodeExtra = "", int accessorCount = 3,
                                std::string uri = "") {
  const std::string buffer = TriangleBuffer();
  if (uri.empty()) uri = "data:application/octet-stream;base64," + Base64(buffer);
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Tri","mesh":0)" +
         nodeExtra + R"(}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
"materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}}],
"accessors":[{"bufferView":0,"componentType":5126,"count":)" +
         std::to_string(accessorCount) + R"(,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
{"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
"buffers":[{"byteLength":44,"uri":")" +
         uri + R"("}]})";
}

// The same glTF as a GLB with the buffer in its binary chunk.
inline std::string TriangleGlb() {
  std::string json = TriangleGltf();
  const std::string key = R"(,"uri":")";
  const auto at = json.find(key);
  json.erase(at, json.find('"', at + key.size()) + 1 - at);
  while (json.size() % 4) json.push_back(' ');
  std::string bin = TriangleBuffer();
  std::string s = "glTF";
  Put32(s, 2);
  Put32(s, uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  Put32(s, uint32_t(json.size()));
  s += "JSON";
  s += json;
  Put32(s, uint32_t(bin.size()));
  s += std::string("BIN\0", 4);
  s += bin;
  return s;
}

}  // namespace orvel::exchange::testing
