// PLY, text and binary of either byte order.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"

namespace orvel::exchange {

using namespace detail;

namespace {

// Turns the bytes of a PLY file into a MeshScene with one object. ReadPly parses the header into a
// list of Elements with their Properties, then hands the rest of the bytes to ReadBody through
// BinaryValues or TextValues, which share one cursor-like interface and give every number as a
// double. The body carries no markers, so its values must be read in exactly the order the header
// declares, including those that are then dropped. Vertices have to come before the faces that
// name them. Counts are held against the data left and the ReadLimits before memory is reserved
// for them.
enum class Type { Int8, Uint8, Int16, Uint16, Int32, Uint32, Float32, Float64 };

// Old and sized spellings map to the same Type, and the match is case-sensitive. `t` is left as it
// was when the name is unknown.
bool TypeOf(std::string_view name, Type& t) {
  static const struct {
    const char* name;
    Type type;
  } kTypes[] = {{"char", Type::Int8},      {"int8", Type::Int8},       {"uchar", Type::Uint8},
                {"uint8", Type::Uint8},    {"short", Type::Int16},     {"int16", Type::Int16},
                {"ushort", Type::Uint16},  {"uint16", Type::Uint16},   {"int", Type::Int32},
                {"int32", Type::Int32},    {"uint", Type::Uint32},     {"uint32", Type::Uint32},
                {"float", Type::Float32},  {"float32", Type::Float32}, {"double", Type::Float64},
                {"float64", Type::Float64}};
  for (const auto& k : kTypes)
    if (name == k.name) return t = k.type, true;
  return false;
}

// These sizes are also the step by which BinaryValues moves through the body, so a wrong one would
// shift every later value.
std::size_t SizeOf(Type t) {
  switch (t) {
    case Type::Int8:
    case Type::Uint8: return 1;
    case Type::Int16:
    case Type::Uint16: return 2;
    case Type::Int32:
    case Type::Uint32:
    case Type::Float32: return 4;
    case Type::Float64: return 8;
  }
  return 1;
}

bool IsInteger(Type t) { return t != Type::Float32 && t != Type::Float64; }

// For a list, `type` is the type of the items and `countType` that of the length stored before
// them; a plain property leaves `countType` unused.
struct Property {
  std::string name;
  Type type = Type::Float32;
  bool list = false;
  Type countType = Type::Uint8;
};

struct Element {
  std::string name;
  // As the header states it, so it may be far more than the body holds until ReadBody has compared
  // the two.
  uint64_t count = 0;
  std::vector<Property> properties;
};

// The values of the body, one after another, text or binary.
class Values {
 public:
  virtual ~Values() = default;
  // The next value of type `t`; false at the end of the data or a malformed value.
  virtual bool Read(Type t, double& v) = 0;
  // Bytes (binary) or words (text) left, which bound the counts still to come.
  virtual uint64_t Left() const = 0;
  // What one value of type `t` takes of Left() at least.
  virtual uint64_t Least(Type t) const = 0;
  virtual std::string Where() const = 0;
};

class BinaryValues final : public Values {
 public:
  BinaryValues(std::string_view body, bool big) : body_(body), big_(big) {}
  // Inline in the body's loop, which reads every value through it.
  [[gnu::always_inline]] bool Read(Type t, double& v) override {
    const std::size_t n = SizeOf(t);
    // `p_` never passes the end, so the subtraction cannot wrap. A short read leaves the cursor
    // where it was, and Where() then names the start of the value that is missing.
    if (body_.size() - p_ < n) return false;
    const auto* q = reinterpret_cast<const unsigned char*>(body_.data()) + p_;
    p_ += n;
    // The loaders return unsigned bits, and the cast to the signed type of the same width restores
    // the sign: the bytes FF FE in big-endian order are 65534 as Uint16 and -2 as Int16. A double
    // holds each of these integer types exactly.
    switch (t) {
      case Type::Int8: v = double(int8_t(q[0])); break;
      case Type::Uint8: v = double(q[0]); break;
      case Type::Int16: v = double(int16_t(Load16(q, big_))); break;
      case Type::Uint16: v = double(Load16(q, big_)); break;
      case Type::Int32: v = double(int32_t(Load32(q, big_))); break;
      case Type::Uint32: v = double(Load32(q, big_)); break;
      case Type::Float32: v = double(LoadFloat(q, big_)); break;
      case Type::Float64: v = LoadDouble(q, big_); break;
    }
    return true;
  }
  uint64_t Left() const override { return body_.size() - p_; }
  uint64_t Least(Type t) const override { return SizeOf(t); }
  // The offset counts from the start of the body, not of the file.
  std::string Where() const override { return "byte " + std::to_string(p_); }

 private:
  std::string_view body_;
  bool big_;
  std::size_t p_ = 0;
};

class TextValues final : public Values {
 public:
  TextValues(std::string_view body, int firstLine) : words_(body), size_(body.size()) {
    firstLine_ = firstLine;
  }
  bool Read(Type t, double& v) override {
    std::string_view w;
    if (!words_.Next(w)) return false;
    // The type only decides between whole and real numbers here: "3.0" is refused for an integer
    // type, while a value outside the type's range, such as 300 for a uchar, is passed on.
    // ColourByte clamps such values, and ReadBody checks counts and indices itself.
    if (IsInteger(t)) {
      int64_t i = 0;
      if (!ParseSigned(w, i)) return false;
      v = double(i);
      return true;
    }
    return ParseDouble(w, v);
  }
  // Each word takes at least two bytes of text, with its separator (the last may take one).
  uint64_t Left() const override { return (size_ - words_.offset()) / 2 + 1; }
  uint64_t Least(Type) const override { return 1; }
  std::string Where() const override {
    return "line " + std::to_string(firstLine_ + words_.line() - 1);
  }

 private:
  TextWords words_;
  std::size_t size_;
  int firstLine_ = 1;
};

Result<MeshScene> Fail(const std::string& s) { return Result<MeshScene>::Fail(s); }
Result<MeshScene> Fail(const Fault& f) { return Result<MeshScene>::Fail(f); }

// The order must match kWords in KeywordOf, which casts a table index straight to this type; Other
// stays last, as it has no word.
enum class Keyword { Format, Element, Property, EndHeader, Comment, ObjInfo, Other };

// The header line's keyword, looked up in a table: compared one by one, the words were
// built into the code as pieces of four bytes, which read as misspelt words.
Keyword KeywordOf(std::string_view w) {
  static const std::string_view kWords[] = {"format",     "element", "property",
                                            "end_header", "comment", "obj_info"};
  for (std::size_t i = 0; i < std::size(kWords); ++i)
    if (w == kWords[i]) return Keyword(i);
  return Keyword::Other;
}

// The order of `names` is the order of preference, whatever the order in the file. Lists are
// passed over, so an index returned from here always points to a slot of `row` that ReadBody
// fills.
int FindProperty(const Element& e, std::initializer_list<const char*> names) {
  for (const char* n : names)
    for (std::size_t i = 0; i < e.properties.size(); ++i)
      if (!e.properties[i].list && e.properties[i].name == n) return int(i);
  return -1;
}

// Real colours are taken as 0 to 1 and whole ones as 0 to 255, with anything outside clamped. A
// float of 0.5 becomes 127.5 and rounds to 128; a uchar of 128 stays 128.
uint8_t ColourByte(double v, Type t) {
  if (!IsInteger(t)) v *= 255.0;
  // Written as a negation so that NaN also gives 0 and never reaches lround.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint8_t(std::lround(v));
}

// The elements' values after the header, read by `values` (the binary or the text form,
// each a final class, so that reading a value is inline).
template <class V>
Result<MeshScene> ReadBody(V& values, const std::vector<Element>& elements,
                           std::vector<std::string> warnings, const ReadLimits& limits) {
  std::vector<Vec3> positions, normals;
  std::vector<Rgb8> colours;
  bool sawVertices = false;
  std::vector<uint32_t> triangles;  // three vertex indices each
  std::vector<Rgb8> faceColours;    // one a triangle, where the faces have colours
  // One slot per property of the instance being read, reused for the next one. The slots of list
  // properties are not written.
  std::vector<double> row;
  // With one face element after the vertices, flat faces (no normals, or a colour a face)
  // become their triangles as they are read; the indices are kept only while a face's
  // row is read.
  const bool oneFaceElement = std::count_if(elements.begin(), elements.end(),
                                            [](const Element& e) { return e.name == "face"; }) == 1;
  bool direct = false;
  MeshObject flat;
  uint64_t made = 0;  // triangles already made flat
  for (const Element& e : elements) {
    // Each instance takes at least the values of its fixed properties and list counts.
    uint64_t least = 0;
    // A list counts with its length value alone, since it may be empty. Three floats and three
    // uchars make 15 bytes in binary, so with 150 bytes left a count above 10 is refused before
    // anything is reserved.
    for (const Property& p : e.properties) least += values.Least(p.list ? p.countType : p.type);
    // This also keeps the division below from dividing by zero.
    if (least == 0) continue;  // an element without properties holds no data
    if (e.count > values.Left() / least)
      return Fail("element \"" + e.name + "\" has " + std::to_string(e.count) +
                  " entries, more than the file holds");
    // Only the first vertex element with properties gives the mesh its vertices. A later one, like
    // any element with an unknown name, is still read value by value to bring the cursor to the
    // element after it.
    const bool isVertex = e.name == "vertex" && !sawVertices;
    const bool isFace = e.name == "face";
    int px = -1, py = -1, pz = -1, nx = -1, ny = -1, nz = -1, cr = -1, cg = -1, cb = -1;
    int list = -1;
    if (isVertex) {
      sawVertices = true;
      px = FindProperty(e, {"x"}), py = FindProperty(e, {"y"}), pz = FindProperty(e, {"z"});
      if (px < 0 || py < 0 || pz < 0) return Fail("the vertices have no x, y and z");
      nx = FindProperty(e, {"nx"}), ny = FindProperty(e, {"ny"}), nz = FindProperty(e, {"nz"});
      cr = FindProperty(e, {"red", "r", "diffuse_red"});
      cg = FindProperty(e, {"green", "g", "diffuse_green"});
      cb = FindProperty(e, {"blue", "b", "diffuse_blue"});
      // Triangles store their corners as uint32_t, so each vertex index has to fit in one.
      if (e.count > UINT32_MAX) return Fail("too many vertices");
      if (Status st = CheckMemory(e.count, sizeof(Vec3) * 2 + sizeof(Rgb8), limits,
                                  std::to_string(e.count) + " vertices");
          !st)
        return Fail(st.fault());
      positions.reserve(e.count);
      // Reserving doubles as a flag: the capacity stays 0 unless all three components exist, and
      // the vertex loop tests it to decide whether to store normals or colours.
      if (nx >= 0 && ny >= 0 && nz >= 0) normals.reserve(e.count);
      if (cr >= 0 && cg >= 0 && cb >= 0) colours.reserve(e.count);
    }
    if (isFace) {
      for (std::size_t i = 0; i < e.properties.size(); ++i)
        if (e.properties[i].list &&
            (e.properties[i].name == "vertex_indices" || e.properties[i].name == "vertex_index"))
          list = int(i);
      // Whole indices are what lets the range check further down stand alone: no NaN or fraction
      // can reach it.
      if (list >= 0 && !IsInteger(e.properties[std::size_t(list)].type))
        return Fail("face indices must be integers");
      cr = FindProperty(e, {"red", "r", "diffuse_red"});
      cg = FindProperty(e, {"green", "g", "diffuse_green"});
      cb = FindProperty(e, {"blue", "b", "diffuse_blue"});
      // A face colour counts only when complete, so from here on `cr >= 0` alone tells that all
      // three parts exist.
      if (cr < 0 || cg < 0 || cb < 0) cr = cg = cb = -1;
      // Vertex normals without face colours need shared vertices and so rule this path out; face
      // colours take precedence over such normals. The vertices must have been read already,
      // because their positions are copied as each face arrives.
      direct = oneFaceElement && sawVertices && list >= 0 && (cr >= 0 || normals.empty());
      if (direct) {
        // Room for a triangle a face; larger faces grow it.
        if (Status st =
                CheckMemory(e.count * 3, kVertexBytes, limits, std::to_string(e.count) + " faces");
            !st)
          return Fail(st.fault());
        ReserveFlat(flat, e.count * 3, cr >= 0 || !colours.empty());
      }
    }
    row.resize(e.properties.size());
    for (uint64_t k = 0; k < e.count; ++k) {
      for (std::size_t i = 0; i < e.properties.size(); ++i) {
        const Property& p = e.properties[i];
        if (!p.list) {
          if (!values.Read(p.type, row[i]))
            return Fail(values.Where() + ": element \"" + e.name + "\" " + std::to_string(k) +
                        " is cut short or malformed");
          continue;
        }
        double n = 0;
        // The length is compared with what the rest of the data can hold: with 12 bytes left, a
        // list of 4-byte items may have 3 entries at most. The header admits only integer count
        // types, so `n` is whole.
        if (!values.Read(p.countType, n) || n < 0 ||
            n > double(values.Left() / values.Least(p.type)))
          return Fail(values.Where() + ": a list of element \"" + e.name + "\" " +
                      std::to_string(k) + " is cut short or malformed");
        const uint64_t items = uint64_t(n);
        // Other lists are read and dropped to keep the cursor in step. Outside face elements
        // `list` is -1, so nothing is kept there.
        const bool keep = int(i) == list;
        uint64_t first = 0, previous = 0;
        for (uint64_t j = 0; j < items; ++j) {
          double v = 0;
          if (!values.Read(p.type, v))
            return Fail(values.Where() + ": a list of element \"" + e.name + "\" " +
                        std::to_string(k) + " is cut short or malformed");
          if (!keep) continue;
          // Checked as a double, before the conversion to unsigned. The bound is the number of
          // vertices read so far, so a face placed ahead of the vertices fails here.
          if (v < 0 || v >= double(positions.size()))
            return Fail("face " + std::to_string(k) + " names vertex " +
                        std::to_string(int64_t(v)) + " of " + std::to_string(positions.size()));
          const uint64_t index = uint64_t(v);
          // A polygon is split into a fan around its first corner: 4 7 9 5 gives (4, 7, 9) at j =
          // 2 and (4, 9, 5) at j = 3. Faces with fewer than three corners give no triangle.
          if (j >= 2) {
            // The limits are compared here and told only when passed.
            const uint64_t total = made * 3 + triangles.size() + 3;
            if (total > limits.memory / kVertexBytes)
              return Fail(CheckMemory(total, kVertexBytes, limits,
                                      "the faces of element \"" + e.name + "\"")
                              .error());
            if (total / 3 > limits.triangles)
              return Fail(CheckTriangles(total / 3, limits).error());
            triangles.push_back(uint32_t(first));
            triangles.push_back(uint32_t(previous));
            triangles.push_back(uint32_t(index));
          }
          if (j == 0) first = index;
          previous = index;
        }
      }
      // This waits until the whole row is read, since the colour properties may be declared after
      // the index list.
      if (isFace && direct) {
        Rgb8 c;
        if (cr >= 0)
          c = {ColourByte(row[std::size_t(cr)], e.properties[std::size_t(cr)].type),
               ColourByte(row[std::size_t(cg)], e.properties[std::size_t(cg)].type),
               ColourByte(row[std::size_t(cb)], e.properties[std::size_t(cb)].type)};
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
          const uint32_t a = triangles[t], b = triangles[t + 1], d = triangles[t + 2];
          if (cr >= 0)
            AddFlatTriangle(flat, positions[a], positions[b], positions[d], &c, &c, &c);
          else if (!colours.empty())
            AddFlatTriangle(flat, positions[a], positions[b], positions[d], &colours[a],
                            &colours[b], &colours[d]);
          else
            AddFlatTriangle(flat, positions[a], positions[b], positions[d]);
        }
        // The finished triangles move into `made` so that the limits above still count them once
        // the list is emptied for the next face.
        made += triangles.size() / 3;
        triangles.clear();
      } else if (isFace && cr >= 0) {
        // The face's colour (read with its row) for each triangle of its fan.
        const Rgb8 c{ColourByte(row[std::size_t(cr)], e.properties[std::size_t(cr)].type),
                     ColourByte(row[std::size_t(cg)], e.properties[std::size_t(cg)].type),
                     ColourByte(row[std::size_t(cb)], e.properties[std::size_t(cb)].type)};
        faceColours.resize(triangles.size() / 3, c);
      }
      if (isVertex) {
        const Vec3 p{float(row[std::size_t(px)]), float(row[std::size_t(py)]),
                     float(row[std::size_t(pz)])};
        // Tested after narrowing to float, as these are the values the mesh stores.
        if (!Finite(p))
          return Fail("vertex " + std::to_string(k) + " has a coordinate that is not finite");
        positions.push_back(p);
        // The capacity is tested because the vector itself is still empty at the first vertex.
        if (normals.capacity() > 0)
          normals.push_back({float(row[std::size_t(nx)]), float(row[std::size_t(ny)]),
                             float(row[std::size_t(nz)])});
        if (colours.capacity() > 0)
          colours.push_back({ColourByte(row[std::size_t(cr)], e.properties[std::size_t(cr)].type),
                             ColourByte(row[std::size_t(cg)], e.properties[std::size_t(cg)].type),
                             ColourByte(row[std::size_t(cb)], e.properties[std::size_t(cb)].type)});
      }
    }
  }
  if (!sawVertices) return Fail("the file has no \"vertex\" element");

  MeshScene scene;
  scene.warnings = std::move(warnings);
  MeshObject o;
  if (direct) {
    // Nothing is left in `triangles` on this path; each face emptied it after adding its triangles
    // to `flat`.
    o = std::move(flat);
  } else if (!faceColours.empty()) {
    // A colour a face: each triangle flat, its corners in its face's colour.
    faceColours.resize(triangles.size() / 3, Rgb8{});
    ReserveFlat(o, triangles.size(), true);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      const Rgb8& col = faceColours[t / 3];
      AddFlatTriangle(o, positions[a], positions[b], positions[c], &col, &col, &col);
    }
  } else if (!normals.empty()) {
    // The file's own normals: the vertices stay shared.
    for (Vec3& n : normals)
      if (!Normalised(n)) n = {0, 0, 0};
    // The indices already refer to these vertices, so the arrays move over as they are. A normal
    // that cannot be scaled to unit length has become zero above.
    o.positions = std::move(positions);
    o.normals = std::move(normals);
    o.colours = std::move(colours);
    o.indices = std::move(triangles);
  } else {
    // Reached without normals or face colours when the file has several face elements, or none
    // with an index list. Each index becomes a vertex of its own, so the index count is the number
    // of vertices to reserve.
    ReserveFlat(o, triangles.size(), !colours.empty());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      if (colours.empty())
        AddFlatTriangle(o, positions[a], positions[b], positions[c]);
      else
        AddFlatTriangle(o, positions[a], positions[b], positions[c], &colours[a], &colours[b],
                        &colours[c]);
    }
  }
  scene.objects.push_back(std::move(o));
  return scene;
}

}  // namespace

Result<MeshScene> ReadPly(std::string_view bytes, const ReadLimits& limits) {
  // The header: lines up to "end_header".
  TextWords header(bytes);
  std::string_view w;
  if (!header.Next(w) || w != "ply") return Fail("not a PLY file (it starts with \"ply\")");
  header.SkipLine();
  enum class Format { None, Text, Little, Big } format = Format::None;
  std::vector<Element> elements;
  std::vector<std::string> warnings;
  bool ended = false;
  std::size_t bodyAt = 0;
  while (!ended) {
    if (!header.Next(w)) return Fail("the header has no \"end_header\"");
    const int line = header.line();
    auto bad = [&](const std::string& what) {
      return Fail("line " + std::to_string(line) + ": " + what);
    };
    // Comment and ObjInfo match no branch below; their lines are passed over without a warning.
    const Keyword key = KeywordOf(w);
    if (key == Keyword::Format) {
      std::string_view kind, version;
      // NextOnLine keeps a line that is too short from borrowing words from the next one.
      if (!header.NextOnLine(kind) || !header.NextOnLine(version) || version != "1.0")
        return bad("\"format KIND 1.0\" expected");
      if (kind == "ascii")
        format = Format::Text;
      else if (kind == "binary_little_endian")
        format = Format::Little;
      else if (kind == "binary_big_endian")
        format = Format::Big;
      else
        return bad("unknown format \"" + std::string(kind) + "\"");
    } else if (key == Keyword::Element) {
      std::string_view name, count;
      Element e;
      if (!header.NextOnLine(name) || !header.NextOnLine(count) || !ParseUnsigned(count, e.count))
        return bad("\"element NAME COUNT\" expected");
      e.name = std::string(name);
      elements.push_back(std::move(e));
    } else if (key == Keyword::Property) {
      // A property belongs to the element declared last before it.
      if (elements.empty()) return bad("a property before any element");
      Property p;
      std::string_view type;
      if (!header.NextOnLine(type)) return bad("a property needs a type");
      if (type == "list") {
        std::string_view countType, itemType;
        p.list = true;
        // The file gives the count type before the item type. Items may be real numbers here; only
        // the face index list is held to integers, later in ReadBody.
        if (!header.NextOnLine(countType) || !TypeOf(countType, p.countType) ||
            !IsInteger(p.countType) || !header.NextOnLine(itemType) || !TypeOf(itemType, p.type))
          return bad("\"property list COUNT-TYPE ITEM-TYPE NAME\" expected");
      } else if (!TypeOf(type, p.type)) {
        return bad("unknown type \"" + std::string(type) + "\"");
      }
      std::string_view name;
      if (!header.NextOnLine(name)) return bad("a property needs a name");
      p.name = std::string(name);
      elements.back().properties.push_back(std::move(p));
    } else if (key == Keyword::EndHeader) {
      ended = true;
    } else if (key == Keyword::Other) {
      // Older writers put free text in the header without "comment": read as one.
      warnings.push_back("line " + std::to_string(line) + ": skipped \"" + std::string(w) +
                         " ...\", which is not a PLY header line");
    }
    // The body starts right after the line end of "end_header".
    header.SkipLine();
    // The offset is taken straight after the line feed, with no further skipping of space, because
    // the first bytes of a binary body may have the values of spaces or line ends.
    bodyAt = header.offset();
  }
  if (format == Format::None) return Fail("the header has no \"format\" line");
  if (bodyAt > bytes.size()) bodyAt = bytes.size();
  const std::string_view body = bytes.substr(bodyAt);
  if (format == Format::Text) {
    // SkipLine has already counted the end of the header's last line, so header.line() is the line
    // on which the body begins.
    TextValues values(body, header.line());
    return ReadBody(values, elements, std::move(warnings), limits);
  }
  BinaryValues values(body, format == Format::Big);
  return ReadBody(values, elements, std::move(warnings), limits);
}

}  // namespace orvel::exchange
