// The 3MF archive measured: its ZIP directory, each part inflated through a small buffer
// and counted, the model parts' objects, components and build items scanned as they come.
#include "exchange/ThreeMfCheck.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/ReadSupport.h"

namespace orvel::exchange::detail {

namespace {

// Measures a 3MF archive without holding an unpacked part in memory. MeasureThreeMf reads the ZIP
// directory, adds up the declared sizes, then has InflatePart unpack each entry in pieces while
// counting the real bytes. Pieces of XML parts go to a ModelScan made for that entry, which
// records objects, components and build items in a Graph shared by the whole archive. CountGraph
// runs last, on the complete Graph, and works out how many instances and triangles the build items
// place.
struct Entry {
  std::string name;
  uint16_t flags = 0, method = 0;
  // offset is where the part's local header starts, not its data; InflatePart works out the data's
  // place from that header.
  uint64_t compressed = 0, size = 0, offset = 0;
};

Result<std::vector<Entry>> NoDirectory() {
  return Result<std::vector<Entry>>::Fail("not a 3MF file (no readable ZIP directory)");
}

// The central directory's entries (ZIP64 sizes and offsets included).
Result<std::vector<Entry>> ReadDirectory(std::string_view zip) {
  const auto* b = reinterpret_cast<const unsigned char*>(zip.data());
  // The end record has 22 fixed bytes; with fewer, the subtraction that starts the search would
  // wrap.
  if (zip.size() < 22) return NoDirectory();
  std::size_t end = std::string::npos;
  // A comment of up to 65535 bytes may follow the end record, which bounds the search. In a file
  // of 100000 bytes it runs from 99978 down to 34443.
  const std::size_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
  for (std::size_t p = zip.size() - 22;; --p) {
    if (Load32(b + p, false) == 0x06054b50) {
      end = p;
      break;
    }
    // The lower bound is tested inside the loop because p is unsigned: with lowest at 0, a
    // condition p >= lowest would hold forever.
    if (p == lowest) break;
  }
  if (end == std::string::npos) return NoDirectory();
  uint64_t entries = Load16(b + end + 10, false);
  uint64_t size = Load32(b + end + 12, false), at = Load32(b + end + 16, false);
  // A ZIP64 archive keeps the directory's place in a record its locator points to.
  if (end >= 20 && Load32(b + end - 20, false) == 0x07064b50) {
    // The locator is the 20 bytes right before the end record, and its field at byte 8 gives the
    // position of the ZIP64 record.
    const uint64_t record = Load64(b + end - 20 + 8, false);
    // The first comparison has to come first: it keeps the subtraction from wrapping, and the 56
    // bytes must be there before the fields up to byte 55 are read.
    if (record > zip.size() || zip.size() - record < 56 || Load32(b + record, false) != 0x06064b50)
      return NoDirectory();
    entries = Load64(b + record + 32, false);
    size = Load64(b + record + 40, false);
    at = Load64(b + record + 48, false);
  }
  // Places are compared by subtraction so that huge 64-bit values cannot overflow a sum. An entry
  // takes at least 46 bytes, so a directory of 460 bytes can hold 10 at most, which also bounds
  // the reserve below.
  if (at > zip.size() || size > zip.size() - at || entries > size / 46) return NoDirectory();
  std::vector<Entry> list;
  list.reserve(std::size_t(entries));
  uint64_t p = at;
  const uint64_t stop = at + size;
  for (uint64_t k = 0; k < entries; ++k) {
    // stop - p cannot wrap, since the length check further down keeps p from moving beyond stop.
    if (stop - p < 46 || Load32(b + p, false) != 0x02014b50) return NoDirectory();
    Entry e;
    e.flags = Load16(b + p + 8, false);
    e.method = Load16(b + p + 10, false);
    e.compressed = Load32(b + p + 20, false);
    e.size = Load32(b + p + 24, false);
    e.offset = Load32(b + p + 42, false);
    const uint64_t name = Load16(b + p + 28, false), extra = Load16(b + p + 30, false),
                   comment = Load16(b + p + 32, false);
    if (stop - p - 46 < name + extra + comment) return NoDirectory();
    e.name.assign(zip.data() + p + 46, std::size_t(name));
    // The real values of the fields that say 0xFFFFFFFF follow in the ZIP64 extra block,
    // in this order.
    uint64_t* wide[] = {&e.size, &e.compressed, &e.offset};
    bool needed = false;
    for (uint64_t* f : wide) needed = needed || *f == 0xFFFFFFFF;
    if (needed) {
      bool found = false;
      // The extra area is a chain of blocks, each an id, a length and that many bytes. Other ids
      // are stepped over until 0x0001 turns up.
      for (uint64_t q = p + 46 + name; q + 4 <= p + 46 + name + extra;) {
        const uint16_t id = Load16(b + q, false), length = Load16(b + q + 2, false);
        if (q + 4 + length > p + 46 + name + extra) return NoDirectory();
        if (id == 0x0001) {
          uint64_t r = q + 4;
          for (uint64_t* f : wide) {
            // The block holds values just for the fields that overflowed, so r moves on for those
            // alone. If size and offset are marked but compressed is not, size is at q + 4 and
            // offset at q + 12.
            if (*f != 0xFFFFFFFF) continue;
            if (r + 8 > q + 4 + length) return NoDirectory();
            *f = Load64(b + r, false);
            r += 8;
          }
          found = true;
          break;
        }
        q += 4 + uint64_t(length);
      }
      // A marked field without a ZIP64 block has no known value, so the archive is refused.
      if (!found) return NoDirectory();
    }
    list.push_back(std::move(e));
    p += 46 + name + extra + comment;
  }
  return list;
}

// A scanner of XML that hears the start and end tags a model part's graph is made of, fed
// in pieces of any size. It knows comments, CDATA sections and processing instructions;
// a document type (which could define entities that make elements) is refused.
struct GraphObject {
  std::vector<std::string> components;  // the objects it places, by id
  uint64_t triangles = 0;
  bool hasComponents = false;
};

// The objects of every model part by id (one id in two parts counts as the sum of both,
// never less), and the build's items.
struct Graph {
  std::unordered_map<std::string, GraphObject> objects;
  // An object placed twice by the build is listed twice and so counted twice.
  std::vector<std::string> items;
};

// A state machine over single characters. What it has gathered of a tag lives in members, so a tag
// may be split between two calls of Feed. The Graph is held by reference and must outlive the
// scanner.
class ModelScan {
 public:
  explicit ModelScan(Graph& graph) : graph_(graph) {}

  Status Feed(const char* p, std::size_t n) {
    for (const char* end = p + n; p < end; ++p) {
      const char c = *p;
      switch (state_) {
        case State::Text: {
          const void* lt = std::memchr(p, '<', std::size_t(end - p));
          if (!lt) return Status::Ok();
          // p now stands on the '<' and the loop's increment steps over it, so the next state
          // starts with the first character of the name.
          p = static_cast<const char*>(lt);
          state_ = State::Name;
          name_.clear();
          closing_ = false;
          break;
        }
        case State::Name:
          // A slash marks an end tag only as the first character; later it ends the name, as in
          // <object/>.
          if (name_.empty() && !closing_ && c == '/') {
            closing_ = true;
          } else if (IsSpace(c) || c == '>' || c == '/') {
            StartTag();
            state_ = State::InTag;
            --p;  // the tag's next character is read in its state
          } else {
            if (name_.size() < 64) name_ += c;
            // Something was just appended or kept, so name_ is not empty here. The markers are
            // tested after every character because text may follow them without a blank. run_
            // starts at 0 so that the dashes of "<!--" do not count towards "-->".
            if (name_ == "!--") {
              state_ = State::Comment, run_ = 0;
            } else if (name_ == "![CDATA[") {
              state_ = State::CData, run_ = 0;
            } else if (name_[0] == '?') {
              state_ = State::Instruction, run_ = 0;
            } else if (name_[0] == '!' &&
                       std::string_view("!--").substr(0, name_.size()) != name_ &&
                       std::string_view("![CDATA[").substr(0, name_.size()) != name_) {
              // The name is compared with the beginnings of the two permitted markers, so "!",
              // "!-" and "![C" may still grow into one, while "!D" matches neither and fails at
              // its second character.
              return Status::Fail("a 3MF model part declares a document type");
            }
          }
          break;
        case State::InTag:
          if (c == '>') {
            EndOfTag();
            state_ = State::Text;
          } else if (c == '/') {
            // Holds only if nothing but blanks comes before the '>'; another attribute clears it
            // again.
            selfClosing_ = true;
          } else if (!IsSpace(c)) {
            selfClosing_ = false;
            attribute_.clear();
            attribute_ += c;
            state_ = State::AttributeName;
          }
          break;
        case State::AttributeName:
          if (c == '=') {
            state_ = State::BeforeValue;
          } else if (c == '>') {
            EndOfTag();
            state_ = State::Text;
          } else if (!IsSpace(c) && attribute_.size() < 64) {
            attribute_ += c;
          }
          break;
        case State::BeforeValue:
          if (c == '"' || c == '\'') {
            quote_ = c;
            value_.clear();
            state_ = State::Value;
          } else if (c == '>') {
            EndOfTag();
            state_ = State::Text;
          }
          break;
        case State::Value:
          // Only the quote that opened the value closes it, so a '>' or the other quote inside
          // does not end the tag.
          if (c == quote_) {
            Attribute();
            state_ = State::InTag;
          } else if (value_.size() < 64) {
            value_ += c;
          }
          break;
        case State::Comment:
          if (EndsMarker(c, '-', 2)) state_ = State::Text;
          break;
        case State::CData:
          if (EndsMarker(c, ']', 2)) state_ = State::Text;
          break;
        case State::Instruction:
          if (EndsMarker(c, '?', 1)) state_ = State::Text;
          break;
      }
    }
    return Status::Ok();
  }

 private:
  enum class State {
    Text,
    Name,
    InTag,
    AttributeName,
    BeforeValue,
    Value,
    Comment,
    CData,
    Instruction
  };
  enum class Kind { Other, Object, Component, Item, Triangle };

  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // True at the '>' that ends `count` of `x` ("-->", "]]>", "?>").
  bool EndsMarker(char c, char x, int count) {
    if (c == '>' && run_ >= count) return true;
    // Capped at count, and reset by another character: "]]]>" gives 1, 2, 2 and ends at the '>',
    // while "]] >" falls back to 0 at the blank and goes on.
    run_ = c == x ? std::min(run_ + 1, count) : 0;
    return false;
  }

  // Drops a namespace prefix, so that "m:object" is heard as "object".
  static std::string_view Local(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }

  // Called once the name is complete and before the attributes are read. Clearing id_ here keeps
  // the id of one tag from reaching the next tag that has none.
  void StartTag() {
    const std::string_view local = Local(name_);
    selfClosing_ = false;
    id_.reset();
    kind_ = Kind::Other;
    if (closing_) {
      if (local == "object") current_.reset();
      return;
    }
    if (local == "object") kind_ = Kind::Object;
    if (local == "component") kind_ = Kind::Component;
    if (local == "item") kind_ = Kind::Item;
    if (local == "triangle") kind_ = Kind::Triangle;
    // Counted as soon as the name is known, since a triangle's attributes do not matter here. One
    // outside an open object has no owner and is left out.
    if (kind_ == Kind::Triangle && current_) ++graph_.objects[*current_].triangles;
  }

  void Attribute() {
    const bool wanted =
        (kind_ == Kind::Object && attribute_ == "id") ||
        ((kind_ == Kind::Component || kind_ == Kind::Item) && attribute_ == "objectid");
    if (wanted) id_ = Id(value_);
  }

  // Acts on a start tag once its attributes are in, because the id is not known earlier.
  void EndOfTag() {
    if (closing_) return;
    if (kind_ == Kind::Object) {
      current_ = id_.value_or("");
      // Makes the entry at first sight and leaves an existing one as it is, so a repeated id keeps
      // adding to the same counts.
      graph_.objects[*current_];
      // <object/> has no content and no end tag to come, so it must not stay open for the tags
      // that follow.
      if (selfClosing_) current_.reset();
    } else if (kind_ == Kind::Component && current_ && id_) {
      GraphObject& o = graph_.objects[*current_];
      o.hasComponents = true;
      o.components.push_back(*id_);
    } else if (kind_ == Kind::Item && id_) {
      graph_.items.push_back(*id_);
    }
  }

  // An id as the library reads it: character references undone, blanks around it left
  // out, a number in its shortest form.
  static std::string Id(std::string_view raw) {
    // For example " &#48;7 " becomes " 07 ", then "07" without the blanks, then 7 and finally "7",
    // so it meets an object whose id is written plainly as 7.
    std::string s;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        s += raw[i];
        continue;
      }
      const std::size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) {
        s += raw.substr(i);
        break;
      }
      const std::string_view ref = raw.substr(i + 1, semi - i - 1);
      // Stays 0 for a name that is not one of the five below, and such a reference adds nothing to
      // the id.
      uint32_t code = 0;
      if (ref.size() > 2 && ref[0] == '#' && (ref[1] == 'x' || ref[1] == 'X'))
        std::from_chars(ref.data() + 2, ref.data() + ref.size(), code, 16);
      else if (ref.size() > 1 && ref[0] == '#')
        std::from_chars(ref.data() + 1, ref.data() + ref.size(), code);
      else
        code = ref == "amp"    ? '&'
               : ref == "lt"   ? '<'
               : ref == "gt"   ? '>'
               : ref == "quot" ? '"'
               : ref == "apos" ? '\''
                               : 0;
      if (code > 0 && code < 128) s += char(code);
      i = semi;
    }
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    uint64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The digits must reach the end of the text: "12a" stops at the letter and stays as it is, and
    // so does a number too large for 64 bits.
    if (ec == std::errc() && p == s.data() + s.size()) return std::to_string(v);
    return s;
  }

  State state_ = State::Text;
  Kind kind_ = Kind::Other;
  std::string name_, attribute_, value_;
  char quote_ = '"';
  bool closing_ = false, selfClosing_ = false;
  int run_ = 0;
  // id_ belongs to the tag being read; current_ is the object element that is open, which owns the
  // triangles and components met until it closes.
  std::optional<std::string> id_, current_;
  Graph& graph_;
};

// Whether the start of a part's content is XML in UTF-8 (blanks and a byte order mark
// before the first '<'), text of another encoding, or no text at all.
enum class Sniff { Xml, OtherEncoding, NotXml, Undecided };
constexpr std::size_t kSniffBytes = 4096;
Sniff SniffPart(std::string_view head) {
  // Catches UTF-16 by its byte order mark, or by a zero byte beside the first '<'.
  if (head.size() >= 2 &&
      ((head[0] == '\xFE' && head[1] == '\xFF') || (head[0] == '\xFF' && head[1] == '\xFE') ||
       (head[0] == '<' && head[1] == '\0') || (head[0] == '\0' && head[1] == '<')))
    return Sniff::OtherEncoding;
  std::size_t i = 0;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < head.size() &&
         (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
    ++i;
  // Only blanks so far: wait for more input, until kSniffBytes of them have been seen.
  if (i == head.size()) return head.size() < kSniffBytes ? Sniff::Undecided : Sniff::NotXml;
  return head[i] == '<' ? Sniff::Xml : Sniff::NotXml;
}

// Inflates (or copies) one part through a small buffer, handing each piece to `piece`.
template <class Piece>
Status InflatePart(std::string_view zip, const Entry& e, uint64_t& total, const ReadLimits& limits,
                   Piece piece) {
  const auto* b = reinterpret_cast<const unsigned char*>(zip.data());
  if (e.flags & 1) return Status::Fail("the 3MF part " + e.name + " is encrypted");
  if (e.method != 0 && e.method != 8)
    return Status::Fail("the 3MF part " + e.name + " is compressed by ZIP method " +
                        std::to_string(e.method) + ", not stored or deflated");
  // The offset is compared before the subtraction so that it cannot wrap; 30 is the fixed length
  // of the local header read just below.
  if (e.offset > zip.size() || zip.size() - e.offset < 30 ||
      Load32(b + e.offset, false) != 0x04034b50)
    return Status::Fail("the 3MF part " + e.name + " has no readable ZIP header");
  // The name and extra lengths come from the local header, since they may differ from those in the
  // directory. With offset 100, a 19-byte name and no extra, the data starts at 149.
  const uint64_t data =
      e.offset + 30 + Load16(b + e.offset + 26, false) + Load16(b + e.offset + 28, false);
  if (data > zip.size() || e.compressed > zip.size() - data)
    return Status::Fail("the 3MF part " + e.name + " runs past the end of the file");
  uint64_t out = 0;
  auto add = [&](const char* p, std::size_t n) -> Status {
    // out counts this part and total the whole archive. Both are checked before the piece is
    // passed on, so a part that outgrows its declared size stops within one buffer when inflating.
    out += n;
    total += n;
    if (out > e.size)
      return Status::Fail("the 3MF part " + e.name + " inflates to more than the " +
                          std::to_string(e.size) + " bytes its ZIP entry declares");
    if (total > limits.content)
      return Status::Fail("the 3MF's parts inflate to more than the " +
                          std::to_string(limits.content) + " bytes a model may have");
    return piece(p, n);
  };
  if (e.method == 0) {
    // Besides being inconsistent, a larger size would make the copy below read past the end,
    // because only compressed was checked against the file.
    if (e.compressed != e.size)
      return Status::Fail("the 3MF part " + e.name + " is stored with two different sizes");
    return add(zip.data() + data, std::size_t(e.size));
  }
  z_stream z{};
  // The negative window size asks zlib for raw deflate data, which is how ZIP stores it, without
  // the zlib header and checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Status::Fail("cannot inflate a 3MF part");
  // Ends the stream on each return below. It is declared after the initialisation, so a failed one
  // is not ended.
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } ender{&z};
  constexpr std::size_t kPiece = 1 << 16;
  char buffer[kPiece];
  const unsigned char* in = b + data;
  uint64_t left = e.compressed;
  for (;;) {
    if (z.avail_in == 0 && left > 0) {
      // avail_in is narrower than the 64-bit length, so the input is handed over in steps of at
      // most 1 GiB; 3 GiB take three.
      const uint64_t n = std::min<uint64_t>(left, 1u << 30);
      z.next_in = const_cast<unsigned char*>(in);
      z.avail_in = uInt(n);
      in += n;
      left -= n;
    }
    z.next_out = reinterpret_cast<unsigned char*>(buffer);
    z.avail_out = kPiece;
    const int rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t made = kPiece - z.avail_out;
    // Passed on before rc is looked at, because the call that returns Z_STREAM_END can also
    // deliver the last bytes.
    if (made > 0)
      if (Status st = add(buffer, made); !st) return st;
    if (rc == Z_STREAM_END) break;
    // Z_BUF_ERROR just means no progress was possible: either the next turn supplies more input,
    // or the test below finds that none is left.
    if (rc != Z_OK && rc != Z_BUF_ERROR)
      return Status::Fail("the 3MF part " + e.name + " does not inflate");
    if (made == 0 && z.avail_in == 0 && left == 0)
      return Status::Fail("the 3MF part " + e.name + " is cut short");
  }
  return Status::Ok();
}

// Instances and triangles each object places, and the depth of its components, by a walk
// with an explicit stack; counts stop growing past the limits.
Result<ThreeMfMeasure> CountGraph(const Graph& graph, const ReadLimits& limits,
                                  ThreeMfMeasure measure) {
  using R = Result<ThreeMfMeasure>;
  struct Count {
    uint64_t instances = 0, triangles = 0, depth = 0;
    int state = 0;  // 0 not seen, 1 on the walk, 2 counted
  };
  const auto& objects = graph.objects;
  std::unordered_map<std::string, Count> counts;
  // One above the larger limit, so a count that has stopped at cap still fails either check.
  const uint64_t cap = std::max(limits.nodes, limits.triangles) + 1;
  auto saturating = [cap](uint64_t a, uint64_t b) {
    // Compares before adding so that a + b cannot overflow. With cap 101, 90 and 20 give 101,
    // because 90 is more than 101 - 20.
    return a > cap - std::min(b, cap) ? cap : a + b;
  };
  auto countOf = [&](const std::string& root) -> Status {
    // Each frame holds an object's id and the index of its next component to visit.
    std::vector<std::pair<std::string, std::size_t>> stack{{root, 0}};
    while (!stack.empty()) {
      auto& [id, next] = stack.back();
      // The reference stays valid while other ids are added below, as unordered_map does not move
      // its elements.
      Count& c = counts[id];
      const auto found = objects.find(id);
      if (next == 0) {
        // An object placed from several parents is worked out once and its totals are reused. Ten
        // levels that each place the next one twice give 1024 instances from eleven counted
        // objects.
        if (c.state == 2) {
          stack.pop_back();
          continue;
        }
        // Met again while its own components are still being walked, so it contains itself.
        if (c.state == 1)
          return Status::Fail("the 3MF's components refer to each other in a cycle");
        c.state = 1;
        if (stack.size() > limits.depth)
          return Status::Fail("components nest deeper than " + std::to_string(limits.depth));
      }
      // An object not found, or a mesh, is one instance; a components object is the sum.
      if (found == objects.end() || !found->second.hasComponents) {
        c = {1, found == objects.end() ? 0 : found->second.triangles, 1, 2};
        stack.pop_back();
        continue;
      }
      const std::vector<std::string>& children = found->second.components;
      // Back from component next - 1, whose totals are now final and can be added.
      if (next > 0) {
        const Count& child = counts[children[next - 1]];
        c.instances = saturating(c.instances, child.instances);
        c.triangles = saturating(c.triangles, child.triangles);
        c.depth = std::max(c.depth, child.depth + 1);
      }
      if (next == children.size()) {
        c.state = 2;
        stack.pop_back();
        continue;
      }
      // The index is advanced before the push, because emplace_back may move the stack's storage
      // and leave id and next dangling.
      const std::string child = children[next++];
      stack.emplace_back(child, 0);
    }
    return Status::Ok();
  };
  for (const std::string& item : graph.items) {
    if (Status st = countOf(item); !st) return R::Fail(st.fault());
    const Count& c = counts[item];
    // The stack check alone misses objects that were counted earlier. With a limit of 3 and A
    // already counted at depth 2, B placing C placing A never has more than 3 frames, yet B's
    // depth comes out as 4.
    if (c.depth > limits.depth)
      return R::Fail("components nest deeper than " + std::to_string(limits.depth));
    measure.instances = saturating(measure.instances, c.instances);
    measure.triangles = saturating(measure.triangles, c.triangles);
    if (Status st = CheckNodes(measure.instances, limits, "object instances"); !st)
      return R::Fail(st.fault());
    if (Status st = CheckTriangles(measure.triangles, limits); !st) return R::Fail(st.fault());
  }
  return measure;
}

}  // namespace

Result<ThreeMfMeasure> MeasureThreeMf(std::string_view zip, const ReadLimits& limits) {
  using R = Result<ThreeMfMeasure>;
  auto entries = ReadDirectory(zip);
  if (!entries) return R::Fail(entries.fault());
  // What the entries declare is checked first, so that an honest bomb is refused unread.
  uint64_t declared = 0;
  for (const Entry& e : entries.value()) {
    // The sum stays at the largest value instead of wrapping to a small one that would pass the
    // check.
    declared = e.size > UINT64_MAX - declared ? UINT64_MAX : declared + e.size;
    if (declared > limits.content)
      return R::Fail("the 3MF's parts inflate to more than the " + std::to_string(limits.content) +
                     " bytes a model may have");
  }
  ThreeMfMeasure measure;
  Graph graph;
  for (const Entry& e : entries.value()) {
    // Each XML part is scanned from its start; others (pictures) only inflate.
    ModelScan scan(graph);
    // Collects the first bytes until SniffPart decides, since they may arrive in several pieces.
    std::string head;
    Sniff sniff = Sniff::Undecided;
    auto feed = [&](const char* p, std::size_t n) -> Status {
      if (sniff == Sniff::Xml) return scan.Feed(p, n);
      // A part that is not XML needs no scan, but InflatePart still counts its bytes.
      if (sniff != Sniff::Undecided) return Status::Ok();
      const std::size_t k = std::min(n, kSniffBytes - head.size());
      head.append(p, k);
      sniff = SniffPart(head);
      if (sniff == Sniff::OtherEncoding)
        return Status::Fail("the 3MF part " + e.name + " is text in an encoding other than UTF-8");
      if (sniff != Sniff::Xml) return Status::Ok();
      // The bytes held back go to the scanner first, then the rest of this piece. If 4096 bytes of
      // a 65536-byte piece went into head, the remaining 61440 follow.
      if (Status st = scan.Feed(head.data(), head.size()); !st) return st;
      return scan.Feed(p + k, n - k);
    };
    // measure.content is passed by reference and runs on from part to part, so the content limit
    // applies to their sum.
    if (Status st = InflatePart(zip, e, measure.content, limits, feed); !st)
      return R::Fail(st.fault());
  }
  // Has to wait for the last part, because an item or a component may name an object found in a
  // later one.
  return CountGraph(graph, limits, measure);
}

}  // namespace orvel::exchange::detail
