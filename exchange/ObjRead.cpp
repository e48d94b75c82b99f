// OBJ with its material library: our own reader of the statements meshes use (v, vn, vt, f
// with every index form, o, g, usemtl, mtllib), every other statement skipped. One pass
// over the text, fed a piece at a time, gathers the vertices and the faces' corners; a
// second over the corners makes the meshes, so that a face may name a vertex given after
// it. Corners with normals share their vertices. Lines end with LF, CR LF or a lone CR.
#include "exchange/ObjRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/MeshRead.h"
#include "exchange/ReadSupport.h"

namespace orvel::exchange {

using namespace detail;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

uint8_t Byte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255));
}

// The value of a number's text that a float cannot hold: an infinity when it is too large,
// a zero when it is too small, with its sign.
float OutOfRange(const char* from, const char* to) {
  const bool negative = *from == '-';
  double d = 0;
  bool large;
  if (std::from_chars(from, to, d).ec == std::errc()) {
    large = std::fabs(d) > 1;
  } else {
    const char* e = std::find_if(from, to, [](char c) { return c == 'e' || c == 'E'; });
    large = !(e + 1 < to && e[1] == '-');
  }
  const float magnitude = large ? INFINITY : 0.0f;
  return negative ? -magnitude : magnitude;
}

// A cursor over the text that knows its line.
class Lines {
 public:
  explicit Lines(std::string_view text, int firstLine = 1)
      : p_(text.data()), end_(text.data() + text.size()), line_(firstLine) {}

  bool AtEnd() const { return p_ >= end_; }
  int line() const { return line_; }

  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
  }
  bool AtLineEnd() const { return p_ >= end_ || IsLineEnd(*p_) || *p_ == '#'; }

  // Past the end of the current line (a CR LF is one line end); false when the text ended
  // inside the line, with no line end after it.
  bool NextLine() {
    while (p_ < end_ && !IsLineEnd(*p_)) ++p_;
    if (p_ >= end_) return false;
    if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
    ++p_;
    ++line_;
    return true;
  }

  // The statement's keyword: the word at the start of the line.
  std::string_view Word() {
    SkipBlanks();
    const char* start = p_;
    while (p_ < end_ && !IsBlank(*p_) && !IsLineEnd(*p_)) ++p_;
    return {start, std::size_t(p_ - start)};
  }

  // The rest of the line without its blanks at either end (and without a comment).
  std::string_view Rest() {
    SkipBlanks();
    const char* start = p_;
    while (p_ < end_ && !IsLineEnd(*p_)) ++p_;
    const char* last = p_;
    while (last > start && IsBlank(last[-1])) --last;
    return {start, std::size_t(last - start)};
  }

  // A number of the line; false when there is none or it is not one. Out of range gives an
  // infinity of its sign, which a face then refuses.
  bool Number(float& out) {
    SkipBlanks();
    if (AtLineEnd()) return false;
    const char* q = p_;
    if (*q == '+') ++q;
    if (ShortDecimal(q, out)) return true;
    const auto [after, ec] = std::from_chars(q, end_, out);
    if (after == q || (after < end_ && !IsBlank(*after) && !IsLineEnd(*after) && *after != '#'))
      return false;
    if (ec == std::errc::result_out_of_range) out = OutOfRange(q, after);
    p_ = after;
    return true;
  }

  // A plain decimal ("-1.25", "0.000125") of at most 2^24 without its point and at most
  // 10 decimals, ended by a blank, a line end or a comment: the quotient of two floats
  // that hold it exactly, which IEEE division rounds as from_chars does. Else false, and
  // from_chars reads it.
  bool ShortDecimal(const char* q, float& out) {
    static constexpr float kTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const bool negative = q < end_ && *q == '-';
    if (negative) ++q;
    uint32_t m = 0;
    int digits = 0, decimals = 0;
    for (; q < end_ && *q >= '0' && *q <= '9'; ++q, ++digits) {
      m = m * 10 + uint32_t(*q - '0');
      if (m > (1u << 24)) return false;
    }
    if (q < end_ && *q == '.')
      for (++q; q < end_ && *q >= '0' && *q <= '9'; ++q, ++digits) {
        m = m * 10 + uint32_t(*q - '0');
        if (m > (1u << 24) || ++decimals > 10) return false;
      }
    if (digits == 0 || (q < end_ && !IsBlank(*q) && !IsLineEnd(*q) && *q != '#')) return false;
    const float v = float(m) / kTens[decimals];
    out = negative ? -v : v;
    p_ = q;
    return true;
  }

  // An index of a face corner: a nonzero integer, negative ones counting back from the
  // end of what was given so far. False for anything else.
  bool Index(int64_t count, int64_t& out) {
    const char* q = p_;
    bool negative = false;
    if (q < end_ && (*q == '-' || *q == '+')) negative = *q++ == '-';
    int64_t v = 0;
    int digits = 0;
    while (q < end_ && *q >= '0' && *q <= '9') {
      if (++digits > 12) return false;
      v = v * 10 + (*q++ - '0');
    }
    if (digits == 0 || v == 0) return false;
    p_ = q;
    out = negative ? count - v : v - 1;
    return out >= 0;
  }
  bool Slash() {
    if (p_ < end_ && *p_ == '/') return ++p_, true;
    return false;
  }
  bool AtBlankOrEnd() const { return p_ >= end_ || IsBlank(*p_) || IsLineEnd(*p_) || *p_ == '#'; }

 private:
  const char* p_;
  const char* end_;
  int line_;
};

struct Corner {
  uint32_t v;
  int32_t n;  // -1: none
};

struct Face {
  uint32_t first;  // of the corners
  uint32_t count;
  int32_t material;  // of the names used; -1: none
};

struct Group {
  std::string name;
  std::size_t firstFace;
};

struct Material {
  Rgb8 colour{0, 0, 0};
};

// The materials (newmtl, Kd) of an MTL text; the first one of a name counts.
void ReadMtl(std::string_view text, std::unordered_map<std::string, Material>& into) {
  Lines lines(text);
  Material* current = nullptr;
  for (;;) {
    const std::string_view word = lines.Word();
    if (word == "newmtl") {
      const auto [it, added] = into.try_emplace(std::string(lines.Rest()));
      current = added ? &it->second : nullptr;
    } else if (word == "Kd" && current) {
      float c[3] = {0, 0, 0};
      int n = 0;
      while (n < 3 && lines.Number(c[n])) ++n;
      if (n == 1) c[1] = c[2] = c[0];  // one value: a grey
      if (n > 0) current->colour = {Byte(c[0]), Byte(c[1]), Byte(c[2])};
    }
    if (!lines.NextLine()) break;
  }
}

// The text gathered in one pass: vertices, normals, faces by object, the material names.
struct ObjText {
  std::vector<Vec3> positions;
  std::vector<Rgb8> colours;  // of the vertices that gave one
  std::vector<Vec3> normals;
  std::vector<Corner> corners;
  std::vector<Face> faces;
  std::vector<Group> groups;
  std::vector<std::string> materialNames;
  std::unordered_map<std::string, Material> materials;
  uint64_t triangles = 0;
  bool allColoured = true;
};

// Loads the material libraries of an mtllib line: the whole rest of the line as one name
// (names with blanks, as our own export writes them), else each word.
Status LoadLibraries(std::string_view rest, const SideFiles& side, const ReadLimits& limits,
                     uint64_t& read, std::vector<std::string>& loaded,
                     std::unordered_map<std::string, Material>& materials) {
  if (!side || rest.empty()) return Status::Ok();
  std::vector<std::string> names{std::string(rest)};
  for (std::size_t i = 0; i < rest.size();) {
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    const std::size_t start = i;
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    if (i > start && (start > 0 || i < rest.size()))
      names.emplace_back(rest.substr(start, i - start));
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    if (std::find(loaded.begin(), loaded.end(), name) != loaded.end()) {
      if (k == 0) return Status::Ok();
      continue;
    }
    Result<std::optional<std::string>> text = side(name, BytesLeft(read, limits));
    if (!text) return Status::Fail(text.fault());
    if (!text.value()) continue;  // a library that is not there leaves its materials white
    loaded.push_back(name);
    read += text.value()->size();
    if (Status st = CheckBytes(read, limits); !st) return st;
    ReadMtl(*text.value(), materials);
    if (k == 0) return Status::Ok();  // the whole line named one library
  }
  return Status::Ok();
}

// The one pass over the text, fed whole lines a piece at a time.
class Gatherer {
 public:
  Gatherer(uint64_t fileBytes, const SideFiles& side, const ReadLimits& limits)
      : side_(side), limits_(limits), read_(fileBytes) {
    t.groups.push_back({"", 0});
  }

  // Reads `text`, whole lines unless `last` (the end of the file, whose last line may lack
  // its line end and is then refused as cut short).
  Status Feed(std::string_view text, bool last) {
    Lines lines(text, line_);
    auto fail = [&](const std::string& what) {
      return Status::Fail("line " + std::to_string(lines.line()) + ": " + what);
    };
    for (;;) {
      const std::string_view word = lines.Word();
      if (word == "v") {
        Vec3 p;
        for (float& c : p)
          if (!lines.Number(c)) return fail("a vertex needs three numbers");
        float extra[4];
        int n = 0;
        while (n < 4 && lines.Number(extra[n])) ++n;
        if (!lines.AtLineEnd()) return fail("a number expected");
        if (Status st = Room(t.positions); !st) return st;
        t.positions.push_back(p);
        // x y z r g b: a colour; x y z w: a weight, of no use here.
        if (n >= 3) {
          t.colours.push_back({Byte(extra[0]), Byte(extra[1]), Byte(extra[2])});
        } else {
          t.allColoured = false;
        }
      } else if (word == "vn") {
        Vec3 nrm;
        for (float& c : nrm)
          if (!lines.Number(c)) return fail("a normal needs three numbers");
        if (Status st = Room(t.normals); !st) return st;
        t.normals.push_back(nrm);
      } else if (word == "f") {
        const std::size_t first = t.corners.size();
        for (;;) {
          lines.SkipBlanks();
          if (lines.AtLineEnd()) break;
          int64_t v = 0, tex = 0, nrm = -1;
          if (!lines.Index(int64_t(t.positions.size()), v))
            return fail("a face corner must name a vertex by a nonzero number that exists");
          if (lines.Slash()) {
            if (!lines.Slash()) {
              // v/t or v/t/n: the texture coordinate is of no use here, but must be a number.
              if (!lines.Index(INT64_MAX / 2, tex)) return fail("a texture coordinate expected");
              if (lines.Slash() && !lines.Index(int64_t(t.normals.size()), nrm))
                return fail("a normal number expected");
            } else if (!lines.Index(int64_t(t.normals.size()), nrm)) {
              return fail("a normal number expected");
            }
          }
          if (!lines.AtBlankOrEnd()) return fail("a face corner is malformed");
          if (v > INT32_MAX || nrm > INT32_MAX) return fail("a face names a vertex past any file");
          if (Status st = Room(t.corners); !st) return st;
          t.corners.push_back({uint32_t(v), int32_t(nrm)});
        }
        const std::size_t count = t.corners.size() - first;
        if (t.corners.size() > UINT32_MAX) return fail("too many face corners");
        if (count >= 3) {
          t.triangles += count - 2;
          if (Status st = CheckTriangles(t.triangles, limits_); !st) return st;
          if (Status st = Room(t.faces); !st) return st;
          t.faces.push_back({uint32_t(first), uint32_t(count), material_});
        } else {
          t.corners.resize(first);  // a face of fewer than three corners has no surface
        }
      } else if (word == "vt") {
        float c;
        if (!lines.Number(c)) return fail("a texture coordinate needs a number");
      } else if (word == "o" || word == "g") {
        std::string name(lines.Rest());
        if (t.groups.back().firstFace == t.faces.size())
          t.groups.back().name = std::move(name);
        else
          t.groups.push_back({std::move(name), t.faces.size()});
      } else if (word == "usemtl") {
        const auto [it, added] =
            materialIds_.try_emplace(std::string(lines.Rest()), int32_t(t.materialNames.size()));
        if (added) t.materialNames.push_back(it->first);
        material_ = it->second;
      } else if (word == "mtllib") {
        if (Status st = LoadLibraries(lines.Rest(), side_, limits_, read_, loaded_, t.materials);
            !st)
          return st;
      }  // comments, and statements of curves, lines, points, smoothing … are skipped
      const bool ended = lines.NextLine();
      // A statement on the last line without its line end may have been cut anywhere.
      if (!ended && last && !word.empty() && word[0] != '#')
        return fail("the file ends inside this line, without its line end: it may be cut short");
      if (!ended) break;
    }
    line_ = lines.line();
    return Status::Ok();
  }

  ObjText t;

 private:
  // Refuses to grow `v` (doubling it) past the memory the limits allow for everything
  // gathered so far and the meshes still to be made from it.
  template <class T>
  Status Room(const std::vector<T>& v) {
    if (v.size() < v.capacity()) return Status::Ok();
    const uint64_t held = t.positions.capacity() * sizeof(Vec3) +
                          t.colours.capacity() * sizeof(Rgb8) +
                          t.normals.capacity() * sizeof(Vec3) +
                          t.corners.capacity() * sizeof(Corner) + t.faces.capacity() * sizeof(Face);
    return CheckMemory(held + (v.capacity() + 1) * sizeof(T), 2, limits_,
                       "the vertices and faces of an OBJ file");
  }

  const SideFiles& side_;
  const ReadLimits& limits_;
  uint64_t read_;
  int line_ = 1;
  int32_t material_ = -1;
  std::unordered_map<std::string, int32_t> materialIds_;
  std::vector<std::string> loaded_;
};

// The meshes of the gathered text, an object per group or object name.
Result<MeshScene> Build(ObjText& t, const ReadLimits& limits) {
  if (t.faces.empty()) return Result<MeshScene>::Fail("the file has no faces");
  if (Status st = CheckMemory(t.triangles * 3, kVertexBytes, limits,
                              std::to_string(t.triangles) + " triangles");
      !st)
    return Result<MeshScene>::Fail(st.fault());
  constexpr uint32_t kNone = UINT32_MAX;
  const std::size_t nv = t.positions.size(), nn = t.normals.size();
  // Each normal made unit once; one without a direction makes its faces flat.
  std::vector<bool> usable(nn);
  for (std::size_t i = 0; i < nn; ++i) usable[i] = Normalised(t.normals[i]);
  // Vertex colours count only when every vertex has one.
  const bool vertexColours = t.allColoured && nv > 0;
  std::vector<Rgb8> materialColours(t.materialNames.size());
  std::vector<bool> materialKnown(t.materialNames.size(), false);
  for (std::size_t i = 0; i < t.materialNames.size(); ++i) {
    const auto it = t.materials.find(t.materialNames[i]);
    if (it == t.materials.end()) continue;
    materialColours[i] = it->second.colour;
    materialKnown[i] = true;
  }
  auto colourOf = [&](int32_t id, bool& has) {
    has = id >= 0 && materialKnown[std::size_t(id)];
    return has ? materialColours[std::size_t(id)] : Rgb8{};
  };

  // The vertex each (position, normal) pair became in the object being made: by the
  // position, and apart for a position met again with another normal.
  std::vector<uint32_t> made(nv, kNone);
  std::vector<int32_t> madeNormal(nv, -1);
  std::unordered_map<uint64_t, uint32_t> madeAgain;
  std::vector<uint32_t> touched;
  MeshScene scene;
  for (std::size_t g = 0; g < t.groups.size(); ++g) {
    const std::size_t from = t.groups[g].firstFace;
    const std::size_t to = g + 1 < t.groups.size() ? t.groups[g + 1].firstFace : t.faces.size();
    if (from == to) continue;
    MeshObject o;
    o.name = t.groups[g].name;
    // One material for the whole object: the object's colour; several: a colour per vertex.
    bool single = true;
    uint64_t triangles = 0;
    for (std::size_t f = from; f < to; ++f) {
      single = single && t.faces[f].material == t.faces[from].material;
      triangles += t.faces[f].count - 2;
    }
    const bool perVertex = vertexColours || !single;
    if (single && !vertexColours) o.colour = colourOf(t.faces[from].material, o.hasColour);
    // Corners with a normal share their vertex where the position, the normal and the
    // colour are the same: always, unless the colour comes from the faces' materials.
    const bool share = !perVertex || vertexColours;
    if (share) {
      o.indices.reserve(triangles * 3);
    } else {
      ReserveFlat(o, triangles * 3, perVertex);
    }
    auto vertexOf = [&](uint32_t v, int32_t n, const Vec3& p, const Vec3& nrm, const Rgb8& col) {
      uint32_t* slot = &made[v];
      if (*slot != kNone && madeNormal[v] != n) {
        slot = &madeAgain.try_emplace(uint64_t(v) << 32 | uint32_t(n), kNone).first->second;
      } else if (*slot == kNone) {
        madeNormal[v] = n;
        touched.push_back(v);
      }
      if (*slot == kNone) {
        *slot = uint32_t(o.positions.size());
        o.positions.push_back(p);
        o.normals.push_back(nrm);
        if (perVertex) o.colours.push_back(col);
      }
      return *slot;
    };
    for (std::size_t f = from; f < to; ++f) {
      const Face& face = t.faces[f];
      bool hasFaceColour = false;
      const Rgb8 faceColour = colourOf(face.material, hasFaceColour);
      const Corner* c0 = &t.corners[face.first];
      for (uint32_t j = 1; j + 1 < face.count; ++j) {
        const Corner* c[3] = {c0, c0 + j, c0 + j + 1};
        Vec3 p[3], nrm[3];
        Rgb8 col[3];
        bool allNormals = true;
        for (int k = 0; k < 3; ++k) {
          const uint32_t v = c[k]->v;
          if (v >= nv)
            return Result<MeshScene>::Fail("a face names vertex " + std::to_string(v + 1ull) +
                                           " of " + std::to_string(nv));
          p[k] = t.positions[v];
          if (!Finite(p[k]))
            return Result<MeshScene>::Fail("vertex " + std::to_string(v + 1ull) + " is not finite");
          const int32_t ni = c[k]->n;
          if (ni >= 0 && std::size_t(ni) < nn) {
            nrm[k] = t.normals[std::size_t(ni)];
            allNormals = allNormals && usable[std::size_t(ni)];
          } else if (ni >= 0) {
            return Result<MeshScene>::Fail("a face names normal " + std::to_string(ni + 1ll) +
                                           " of " + std::to_string(nn));
          } else {
            allNormals = false;
          }
          col[k] = vertexColours ? t.colours[v] : faceColour;
        }
        if (!allNormals) {
          AddFlatTriangle(o, p[0], p[1], p[2], perVertex ? &col[0] : nullptr,
                          perVertex ? &col[1] : nullptr, perVertex ? &col[2] : nullptr);
          continue;
        }
        if (share) {
          for (int k = 0; k < 3; ++k)
            o.indices.push_back(vertexOf(c[k]->v, c[k]->n, p[k], nrm[k], col[k]));
          continue;
        }
        const uint32_t base = uint32_t(o.positions.size());
        for (int k = 0; k < 3; ++k) {
          o.positions.push_back(p[k]);
          o.normals.push_back(nrm[k]);
          if (perVertex) o.colours.push_back(col[k]);
          o.indices.push_back(base + uint32_t(k));
        }
      }
    }
    for (uint32_t v : touched) made[v] = kNone;
    touched.clear();
    madeAgain.clear();
    o.positions.shrink_to_fit();
    o.normals.shrink_to_fit();
    o.colours.shrink_to_fit();
    scene.objects.push_back(std::move(o));
  }
  return scene;
}

}  // namespace

struct ObjPieces::State {
  State(uint64_t fileBytes, const SideFiles& sideFiles, const ReadLimits& readLimits)
      : side(sideFiles), limits(readLimits), gatherer(fileBytes, side, limits) {}
  SideFiles side;
  ReadLimits limits;
  Gatherer gatherer;
};

ObjPieces::ObjPieces(uint64_t fileBytes, const SideFiles& side, const ReadLimits& limits)
    : state_(std::make_unique<State>(fileBytes, side, limits)) {}

ObjPieces::~ObjPieces() = default;

Status ObjPieces::Feed(std::string_view lines, bool last) {
  return state_->gatherer.Feed(lines, last);
}

Result<MeshScene> ObjPieces::Finish() {
  Result<MeshScene> scene = Build(state_->gatherer.t, state_->limits);
  state_.reset();
  return scene;
}

Result<MeshScene> ReadObj(std::string_view bytes, const SideFiles& side, const ReadLimits& limits) {
  if (Status st = CheckBytes(bytes.size(), limits); !st) return Result<MeshScene>::Fail(st.fault());
  ObjPieces pieces(bytes.size(), side, limits);
  if (Status st = pieces.Feed(bytes, true); !st) return Result<MeshScene>::Fail(st.fault());
  return pieces.Finish();
}

}  // namespace orvel::exchange
