// glTF accessors decoded, and the required extensions checked.
#include "exchange/GltfAccessors.h"

#include <algorithm>
#include <string>

#include "exchange/ReadSupport.h"

namespace orvel::exchange::detail {

namespace {

// Decodes glTF accessors into flat arrays of doubles, whatever the component type, stride or
// sparse layout, and words the reasons a file cannot be read. AccessorValues looks up the
// accessor, has Span check each byte range against its view and buffer, and only then reads the
// numbers through Component. The two size helpers return 0 for a type they do not know, which
// AccessorValues turns into a failure before it computes any size. CheckExtensions looks only at
// extensions and at whether plain position data exists, without decoding anything.
std::size_t ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Matrix types fall to the default and give 0, so an accessor of matrices is refused as having the
// wrong type.
int ComponentsOf(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    default: return 0;
  }
}

// One component at `p`: integers as they are or normalised as glTF maps them.
double Component(const unsigned char* p, int type, bool normalised) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const double v = int8_t(p[0]);
      // The signed range has one more negative value than positive: -128 / 127 is about -1.008, so
      // it is raised to -1, while 127 gives exactly 1.
      return normalised ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalised ? p[0] / 255.0 : p[0];
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      // The cast restores the sign: the bytes of 0xFFFF become -1, not 65535.
      const double v = int16_t(Load16(p, false));
      return normalised ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      const double v = Load16(p, false);
      return normalised ? v / 65535.0 : v;
    }
    // The 32-bit integers ignore `normalised`; a double holds each of them exactly.
    case TINYGLTF_COMPONENT_TYPE_INT: return double(int32_t(Load32(p, false)));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return double(Load32(p, false));
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return double(LoadFloat(p, false));
    default: return 0;
  }
}

// The bytes of `count` elements of `element` bytes, `stride` apart, from `offset` in view
// `view`: checked to lie in the view and the view in its buffer.
Result<const unsigned char*> Span(const tinygltf::Model& m, int view, std::size_t offset,
                                  std::size_t count, std::size_t element, std::size_t& stride,
                                  const std::string& what) {
  using R = Result<const unsigned char*>;
  if (view < 0 || std::size_t(view) >= m.bufferViews.size())
    return R::Fail(what + " name buffer view " + std::to_string(view) + " of " +
                   std::to_string(m.bufferViews.size()));
  const tinygltf::BufferView& v = m.bufferViews[std::size_t(view)];
  if (v.buffer < 0 || std::size_t(v.buffer) >= m.buffers.size())
    return R::Fail(what + ": the view has no buffer");
  const std::vector<unsigned char>& data = m.buffers[std::size_t(v.buffer)].data;
  // The offset is compared first, so the subtraction after it cannot wrap below zero.
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    return R::Fail(what + ": the view runs past its buffer");
  // A stride given by the caller wins, then the view's own, then tightly packed elements. The
  // choice goes back through the reference, because the caller steps by it.
  stride = stride ? stride : (v.byteStride ? v.byteStride : element);
  if (stride < element) return R::Fail(what + ": the stride is too small");
  // With no elements the offset is not checked, and the pointer must not be read through.
  if (count == 0) return data.data();
  // The last element needs only its own bytes, not a full stride. With a view of 40 bytes, offset
  // 0, elements of 12 and stride 16, (40 - 12) / 16 is 1, so two elements fit and a third, ending
  // at byte 44, is refused. Dividing instead of multiplying keeps a huge count from overflowing.
  if (offset > v.byteLength || element > v.byteLength - offset ||
      (count - 1) > (v.byteLength - offset - element) / stride)
    return R::Fail(what + " run past their view");
  return data.data() + v.byteOffset + offset;
}

struct Compression {
  const char* extension;
  const char* name;
};
constexpr Compression kCompressions[] = {{"KHR_draco_mesh_compression", "Draco"},
                                         {"EXT_meshopt_compression", "meshopt"},
                                         {"KHR_meshopt_compression", "meshopt"}};

// The extensions we read, so a file may require them.
constexpr const char* kRead[] = {"KHR_mesh_quantization"};

// The result is a clause that follows on from the caller's text about the file; a known
// compression is named, anything else is told by its extension alone.
std::string NotRead(const std::string& extension) {
  for (const Compression& c : kCompressions)
    if (extension == c.extension)
      return "its meshes are compressed with " + std::string(c.name) + " (" + extension +
             "), which this reader does not decompress";
  return "it requires the glTF extension " + extension + ", which this reader does not read";
}

}  // namespace

// Element i's component j lands in out[i * components + j]. `components` and `out` may already be
// changed when a failure is returned, so they count only on success.
Status AccessorValues(const tinygltf::Model& m, int index, const char* whatText, bool normalise,
                      const ReadLimits& limits, std::vector<double>& out, int& components) {
  const std::string what = whatText;
  if (index < 0 || std::size_t(index) >= m.accessors.size())
    return Status::Fail(what + " name accessor " + std::to_string(index) + " of " +
                        std::to_string(m.accessors.size()));
  const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
  components = ComponentsOf(a.type);
  const std::size_t bytes = ComponentBytes(a.componentType);
  if (components == 0) return Status::Fail(what + " have the wrong type");
  if (bytes == 0) return Status::Fail(what + ": unknown component type");
  // Either the caller or the file can ask for normalising; floats are left as stored in both
  // cases.
  const bool normalised =
      (normalise || a.normalized) && a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT;
  // This comes before `out` is sized, since the count is the file's own claim: 1000 VEC3 elements
  // ask for 3000 doubles.
  if (Status st = CheckMemory(uint64_t(a.count) * uint64_t(components), sizeof(double), limits,
                              what + " (" + std::to_string(a.count) + " values)");
      !st)
    return st;
  const std::size_t element = bytes * std::size_t(components);
  // The zeros matter for a sparse accessor without a buffer view: elements its indices do not name
  // stay 0.
  out.assign(a.count * std::size_t(components), 0.0);
  if (a.bufferView >= 0) {
    // Zero leaves the choice of stride to Span.
    std::size_t stride = 0;
    auto base = Span(m, a.bufferView, a.byteOffset, a.count, element, stride, what);
    if (!base) return Status::Fail(base.fault());
    for (std::size_t i = 0; i < a.count; ++i)
      for (int j = 0; j < components; ++j)
        out[i * std::size_t(components) + std::size_t(j)] = Component(
            base.value() + i * stride + bytes * std::size_t(j), a.componentType, normalised);
  } else if (!a.sparse.isSparse) {
    return Status::Fail(what + " have no buffer view");
  }
  if (!a.sparse.isSparse) return Status::Ok();
  // Sparse: `count` indices into the elements, and a value for each.
  if (a.sparse.count < 0 || std::size_t(a.sparse.count) > a.count)
    return Status::Fail(what + ": the sparse count " + std::to_string(a.sparse.count) +
                        " is more than the " + std::to_string(a.count) + " elements");
  const std::size_t n = std::size_t(a.sparse.count);
  const int indexType = a.sparse.indices.componentType;
  const std::size_t indexBytes = ComponentBytes(indexType);
  if (indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
      indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    return Status::Fail(what + ": sparse indices must be unsigned integers");
  // Checked before the casts to size_t, which would turn a negative offset into a huge one.
  if (a.sparse.indices.byteOffset < 0 || a.sparse.values.byteOffset < 0)
    return Status::Fail(what + ": a sparse offset is negative");
  // Being non-zero, these strides override any stride of the view, so Span checks the same packed
  // layout that the loop below reads.
  std::size_t indexStride = indexBytes, valueStride = element;
  auto indices = Span(m, a.sparse.indices.bufferView, std::size_t(a.sparse.indices.byteOffset), n,
                      indexBytes, indexStride, what + "' sparse indices");
  if (!indices) return Status::Fail(indices.fault());
  auto values = Span(m, a.sparse.values.bufferView, std::size_t(a.sparse.values.byteOffset), n,
                     element, valueStride, what + "' sparse values");
  if (!values) return Status::Fail(values.fault());
  for (std::size_t k = 0; k < n; ++k) {
    const double at = Component(indices.value() + k * indexBytes, indexType, false);
    // Tested before the write, as the index comes from the file: with 10 elements, index 9 is the
    // last one accepted. The order of indices is not checked, and for a repeated one the later
    // value stays.
    if (at >= double(a.count))
      return Status::Fail(what + ": a sparse index names element " + std::to_string(uint64_t(at)) +
                          " of " + std::to_string(a.count));
    for (int j = 0; j < components; ++j)
      out[std::size_t(at) * std::size_t(components) + std::size_t(j)] = Component(
          values.value() + k * element + bytes * std::size_t(j), a.componentType, normalised);
  }
  return Status::Ok();
}

// Extensions the file lists as used but not required do not fail here, except for the
// compressions, which are looked for on each primitive.
Status CheckExtensions(const tinygltf::Model& m) {
  for (const std::string& e : m.extensionsRequired)
    if (std::find(std::begin(kRead), std::end(kRead), e) == std::end(kRead))
      return Status::Fail(NotRead(e));
  // A compressed mesh that does not require its extension keeps uncompressed data beside
  // it; without that, its accessors hold nothing to read.
  for (const tinygltf::Mesh& mesh : m.meshes)
    for (const tinygltf::Primitive& p : mesh.primitives)
      for (const Compression& c : kCompressions) {
        if (!p.extensions.count(c.extension)) continue;
        const auto pos = p.attributes.find("POSITION");
        // Only the positions are examined: a missing attribute, an index out of range or an
        // accessor without a buffer view all count as having no plain data.
        if (pos == p.attributes.end() || pos->second < 0 ||
            std::size_t(pos->second) >= m.accessors.size() ||
            m.accessors[std::size_t(pos->second)].bufferView < 0)
          return Status::Fail(NotRead(c.extension));
      }
  return Status::Ok();
}

std::string LoaderMessage(const std::string& error, bool binary) {
  std::string e = error;
  while (!e.empty() && (e.back() == '\n' || e.back() == '\r')) e.pop_back();
  // JSON is tested first, so a binary file's error that mentions both JSON and a chunk is told as
  // a JSON fault.
  if (e.find("json.exception") != std::string::npos || e.find("JSON") != std::string::npos)
    return binary ? "not a GLB file: its JSON part is not valid JSON"
                  : "not a glTF file: its text is not valid JSON";
  // "hunk" matches both "Chunk" and "chunk".
  if (binary && (e.find("hunk") != std::string::npos || e.find("magic") != std::string::npos ||
                 e.find("binary") != std::string::npos))
    return "not a GLB file: its header or chunks are damaged";
  // Other messages pass through without their trailing line ends; one that was empty or held only
  // line ends gets the general text.
  return e.empty() ? std::string("not a readable glTF file") : e;
}

}  // namespace orvel::exchange::detail
