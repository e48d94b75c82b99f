// The scene record as JSON text and back: a streaming reader that fills the record directly.
#include "tools/SceneJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <variant>

#include "scene/Cp1251.h"
#include "scene/SceneCodec.h"
#include "scene/Utf8.h"

namespace orvel {
namespace {

using nlohmann::json;

// The most characters of an offending text or number that a message quotes.
constexpr size_t kQuotedChars = 40;

// The first kQuotedChars characters of `s` (UTF-8 sequences count as one; a malformed
// byte too), with "..." when something was cut.
std::string Clip(std::string_view s) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < kQuotedChars; ++chars) NextCodePoint(s, i);
  if (i >= s.size()) return std::string(s);
  return std::string(s.substr(0, i)) + "...";
}

std::string Quoted(std::string_view s) {
  return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// An offending text quoted in a message: clipped.
std::string QuotedClip(std::string_view s) { return Quoted(Clip(s)); }

// The parser's message with the token it quotes after "last read: '" clipped.
std::string ClipLastRead(std::string_view raw) {
  constexpr std::string_view kLastRead = "last read: '";
  const size_t at = raw.find(kLastRead);
  if (at == std::string_view::npos) return std::string(raw);
  const size_t from = at + kLastRead.size();
  size_t to = raw.rfind("'; expected");
  if (to == std::string_view::npos || to < from)
    to = !raw.empty() && raw.back() == '\'' && raw.size() > from ? raw.size() - 1 : raw.size();
  return std::string(raw.substr(0, from)) + Clip(raw.substr(from, to - from)) +
         std::string(raw.substr(to));
}

void AppendValue(std::string& out, float v) { out += SingleToJson(v); }
void AppendValue(std::string& out, int16_t v) { out += std::to_string(v); }
void AppendValue(std::string& out, int32_t v) { out += std::to_string(v); }
void AppendValue(std::string& out, const std::string& v) { out += Quoted(v); }

// "U+5B57" for the first character of `utf8` that Windows-1251 lacks, or "" when every
// character has a byte. Malformed UTF-8 never reaches here: the JSON parser rejects it.
std::string FirstCharacterOutsideCp1251(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t start = i;
    const std::optional<char32_t> c = NextCodePoint(utf8, i);
    const std::string_view ch = utf8.substr(start, i - start);
    if (c && ch != "?" && Utf8ToCp1251(ch) == "?") {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(*c));
      return buf;
    }
  }
  return "";
}

// The parser's message made safe for one line of a terminal: bytes that are not UTF-8
// become <XX>, control characters <U+00XX>, and a long quoted token is cut short.
std::string Printable(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size() && out.size() < 240) {
    const size_t start = i;
    const auto b0 = static_cast<uint8_t>(s[start]);
    const std::optional<char32_t> c = NextCodePoint(s, i);
    char buf[16];
    if (!c) {
      std::snprintf(buf, sizeof buf, "<%02X>", b0);
      out += buf;
    } else if (*c < 0x20 || *c == 0x7F) {
      std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(*c));
      out += buf;
    } else {
      out.append(s.substr(start, i - start));
    }
  }
  if (i < s.size()) out += "...";
  return out;
}

// One JSON value as the reader sees it.
struct Value {
  enum Type { kNull, kBool, kInt, kUnsigned, kFloat, kString, kObject, kArray };
  explicit Value(Type t) : type(t) {}
  Type type;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string_view text;  // the number's lexeme or the string's contents
};

const char* TypeName(const Value& v) {
  switch (v.type) {
    case Value::kNull: return "null";
    case Value::kBool: return "a boolean";
    case Value::kInt:
    case Value::kUnsigned:
    case Value::kFloat: return "a number";
    case Value::kString: return "a string";
    case Value::kObject: return "an object";
    case Value::kArray: return "an array";
  }
  return "a value";
}

using FieldRef = std::variant<std::monostate, Slots<float>*, Slots<int16_t>*, Slots<int32_t>*,
                              Slots<std::string>*>;

// Whole-number fields: the name and range used in messages.
template <class T>
struct IntegerType;
template <>
struct IntegerType<int16_t> {
  static constexpr const char* kName = "an Integer";
};
template <>
struct IntegerType<int32_t> {
  static constexpr const char* kName = "a Long";
};

// Receives the parser's events and fills the record. Nesting is fixed: the top object
// (level 1) holds the signature and the tables, a table (level 2) holds fields, a field
// (level 3) is an array of values. The first problem stops the parse.
class SceneReader {
 public:
  explicit SceneReader(SceneRecord& scene) : scene_(scene) {}

  const std::string& error() const { return error_; }

  bool null() { return OnValue(Value(Value::kNull)); }
  bool boolean(bool) { return OnValue(Value(Value::kBool)); }
  bool number_integer(json::number_integer_t v) {
    Value x(Value::kInt);
    x.i = v;
    return OnValue(x);
  }
  bool number_unsigned(json::number_unsigned_t v) {
    Value x(Value::kUnsigned);
    x.u = v;
    return OnValue(x);
  }
  bool number_float(json::number_float_t v, const json::string_t& lexeme) {
    Value x(Value::kFloat);
    x.d = v;
    x.text = lexeme;
    return OnValue(x);
  }
  bool string(json::string_t& s) {
    Value x(Value::kString);
    x.text = s;
    return OnValue(x);
  }
  bool binary(json::binary_t&) { return Fail("invalid JSON: binary value"); }

  bool start_object(std::size_t) {
    if (level_ == 0) {
      level_ = 1;
      return true;
    }
    if (level_ == 1 && pendingTable_ != nullptr) {
      level_ = 2;
      table_ = pendingTable_;
      pendingTable_ = nullptr;
      seenFields_.clear();
      return true;
    }
    return OnValue(Value(Value::kObject));
  }
  bool end_object() {
    --level_;
    if (level_ == 1) table_ = nullptr;
    return true;
  }
  bool start_array(std::size_t) {
    if (level_ == 2 && !std::holds_alternative<std::monostate>(pendingField_)) {
      level_ = 3;
      field_ = pendingField_;
      pendingField_ = {};
      count_ = 0;
      return true;
    }
    return OnValue(Value(Value::kArray));
  }
  bool end_array() {
    // Only field arrays open an array level; any other array was refused at its start.
    level_ = 2;
    if (count_ != kSlots)
      return Fail(FieldName() + ": expected " + std::to_string(kSlots) + " values, got " +
                  std::to_string(count_));
    field_ = {};
    return true;
  }

  bool key(json::string_t& k) {
    if (level_ == 1) {
      key_ = k;
      if (!seenTables_.insert(k).second) return Fail(Clip(k) + " appears twice");
      if (k == "Signature") return true;
      SceneRecord::VisitTables(scene_, [&](const char* name, auto&) {
        if (k == name) pendingTable_ = name;
      });
      if (pendingTable_ == nullptr) return Fail("unknown table " + QuotedClip(k));
      return true;
    }
    // level 2: a field of table_
    key_ = k;
    if (!seenFields_.insert(k).second)
      return Fail(std::string(table_) + "." + Clip(k) + " appears twice");
    SceneRecord::VisitTables(scene_, [&](const char* name, auto& table) {
      if (std::string_view(name) != table_) return;
      using Table = std::remove_reference_t<decltype(table)>;
      Table::Visit(table, [&](const char* fieldName, auto& slots) {
        if (k == fieldName) pendingField_ = &slots;
      });
    });
    if (std::holds_alternative<std::monostate>(pendingField_))
      return Fail(std::string(table_) + ": unknown field " + QuotedClip(k));
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
    std::string_view raw = ex.what();
    const size_t close = raw.find("] ");
    if (close != std::string_view::npos) raw.remove_prefix(close + 2);
    const std::string what = Printable(ClipLastRead(raw));
    const std::string_view kPrefix = "parse error";
    if (what.compare(0, kPrefix.size(), kPrefix) == 0)
      return Fail("invalid JSON" + what.substr(kPrefix.size()));
    if (ex.id == 406 && level_ == 3) {  // a number beyond the range of a double
      if (std::holds_alternative<Slots<float>*>(field_))
        return Fail(ElementName() + ": " + Clip(token) + " is out of range for a Single");
      if (!std::holds_alternative<Slots<std::string>*>(field_))
        return Fail(ElementName() + ": expected a whole number, got " + Clip(token));
    }
    return Fail("invalid JSON: " + what);
  }

 private:
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  std::string FieldName() const { return std::string(table_) + "." + key_; }
  std::string ElementName() const { return FieldName() + "[" + std::to_string(count_) + "]"; }

  bool OnValue(const Value& v) {
    switch (level_) {
      case 0:
        return Fail(std::string("expected a JSON object at the top level, got ") + TypeName(v));
      case 1:
        if (pendingTable_ != nullptr)
          return Fail(Clip(key_) + ": expected an object, got " + TypeName(v));
        return Signature(v);
      case 2:
        return Fail(FieldName() + ": expected an array of " + std::to_string(kSlots) +
                    " values, got " + TypeName(v));
      default: break;
    }
    const bool ok = std::visit(
        [&](auto* slots) -> bool {
          using P = decltype(slots);
          if constexpr (std::is_same_v<P, std::monostate*>) {
            return false;
          } else {
            using T = typename std::remove_pointer_t<P>::value_type;
            // A value past the last slot ends the parse at once, so the rest of a long
            // array is never read.
            if (count_ >= kSlots)
              return Fail(FieldName() + ": expected " + std::to_string(kSlots) +
                          " values, got more");
            T value{};
            if (!Element(v, value)) return false;
            (*slots)[static_cast<size_t>(count_)] = std::move(value);
            return true;
          }
        },
        AsPointerVariant());
    if (ok) ++count_;
    return ok;
  }

  // The field reference with monostate as a pointer, so std::visit sees pointers only.
  std::variant<std::monostate*, Slots<float>*, Slots<int16_t>*, Slots<int32_t>*,
               Slots<std::string>*>
  AsPointerVariant() {
    switch (field_.index()) {
      case 1: return std::get<1>(field_);
      case 2: return std::get<2>(field_);
      case 3: return std::get<3>(field_);
      case 4: return std::get<4>(field_);
      default: return static_cast<std::monostate*>(nullptr);
    }
  }

  bool Element(const Value& v, float& out) {
    switch (v.type) {
      case Value::kInt: out = static_cast<float>(v.i); return true;
      case Value::kUnsigned: out = static_cast<float>(v.u); return true;
      case Value::kFloat: {
        // Read the lexeme itself: going through the double nlohmann made could round twice.
        const char* first = v.text.data();
        const char* last = first + v.text.size();
        const auto r = std::from_chars(first, last, out);
        if (r.ec == std::errc() && r.ptr == last) return true;
        if (r.ec == std::errc::result_out_of_range && std::fabs(v.d) < 1) {
          out = std::signbit(v.d) ? -0.0f : 0.0f;  // below the smallest subnormal: rounds to zero
          return true;
        }
        if (r.ec == std::errc::result_out_of_range)
          return Fail(ElementName() + ": " + Clip(v.text) + " is out of range for a Single");
        return Fail(ElementName() + ": unreadable number " + Clip(v.text));
      }
      case Value::kString:
        if (v.text == "NaN") {
          out = std::numeric_limits<float>::quiet_NaN();
          return true;
        }
        if (v.text == "Infinity") {
          out = std::numeric_limits<float>::infinity();
          return true;
        }
        if (v.text == "-Infinity") {
          out = -std::numeric_limits<float>::infinity();
          return true;
        }
        return Fail(ElementName() + ": expected a number, got the string " +
                    Quoted(v.text.size() <= 24 ? std::string(v.text)
                                               : std::string(v.text.substr(0, 24)) + "..."));
      default: return Fail(ElementName() + ": expected a number, got " + TypeName(v));
    }
  }

  bool Element(const Value& v, int16_t& out) { return WholeElement(v, out); }
  bool Element(const Value& v, int32_t& out) { return WholeElement(v, out); }

  template <class T>
  bool WholeElement(const Value& v, T& out) {
    constexpr int64_t lo = std::numeric_limits<T>::min();
    constexpr int64_t hi = std::numeric_limits<T>::max();
    const auto range = [&](const std::string& number) {
      return Fail(ElementName() + ": " + number + " is out of range for " + IntegerType<T>::kName +
                  " (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
    };
    switch (v.type) {
      case Value::kInt:
        if (v.i < lo || v.i > hi) return range(std::to_string(v.i));
        out = static_cast<T>(v.i);
        return true;
      case Value::kUnsigned:
        if (v.u > static_cast<uint64_t>(hi)) return range(std::to_string(v.u));
        out = static_cast<T>(v.u);
        return true;
      case Value::kFloat:
        return Fail(ElementName() + ": expected a whole number, got " + Clip(v.text));
      default: return Fail(ElementName() + ": expected a whole number, got " + TypeName(v));
    }
  }

  bool Element(const Value& v, std::string& out) {
    if (v.type != Value::kString)
      return Fail(ElementName() + ": expected a string, got " + TypeName(v));
    const std::string missing = FirstCharacterOutsideCp1251(v.text);
    if (!missing.empty()) return Fail(ElementName() + ": " + missing + " has no Windows-1251 byte");
    out = std::string(v.text);
    return true;
  }

  bool Signature(const Value& v) {
    if (v.type != Value::kString)
      return Fail(std::string("Signature: expected a string, got ") + TypeName(v));
    const std::string missing = FirstCharacterOutsideCp1251(v.text);
    if (!missing.empty()) return Fail("Signature: " + missing + " has no Windows-1251 byte");
    const std::string bytes = Utf8ToCp1251(v.text);
    if (bytes.size() != scene_.Signature.size())
      return Fail("Signature: expected 3 characters, got " + std::to_string(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) scene_.Signature[i] = bytes[i];
    return true;
  }

  SceneRecord& scene_;
  std::string error_;
  int level_ = 0;
  std::string key_;                     // the key being read at level 1 or 2
  const char* pendingTable_ = nullptr;  // table named by the last top-level key
  const char* table_ = nullptr;         // table being read
  FieldRef pendingField_;               // field named by the last table key
  FieldRef field_;                      // field whose array is being read
  size_t count_ = 0;                    // values seen in that array, at most kSlots
  std::set<std::string> seenTables_;
  std::set<std::string> seenFields_;
};

}  // namespace

std::string SingleToJson(float v) {
  if (std::isnan(v)) return "\"NaN\"";
  if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // "-0" would be read back as the integer 0, losing the sign.
  if (v == 0 && std::signbit(v)) return "-0.0";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string SceneToJson(const SceneRecord& scene) {
  std::string out;
  out.reserve(200000);
  out += "{\n  \"Signature\": ";
  out += Quoted(Cp1251ToUtf8(std::string_view(scene.Signature.data(), scene.Signature.size())));
  SceneRecord::VisitTables(scene, [&](const char* tableName, const auto& table) {
    out += ",\n  ";
    out += Quoted(tableName);
    out += ": {";
    bool firstField = true;
    using Table = std::remove_cvref_t<decltype(table)>;
    Table::Visit(table, [&](const char* fieldName, const auto& slots) {
      out += firstField ? "\n    " : ",\n    ";
      firstField = false;
      out += Quoted(fieldName);
      out += ": [";
      for (size_t i = 0; i < slots.size(); ++i) {
        if (i > 0) out += ", ";
        AppendValue(out, slots[i]);
      }
      out += "]";
    });
    out += "\n  }";
  });
  out += "\n}\n";
  return out;
}

Result<SceneRecord> SceneFromJson(std::string_view text) {
  SceneRecord scene;
  SceneReader reader(scene);
  const bool ok = json::sax_parse(text.begin(), text.end(), &reader);
  if (!ok || !reader.error().empty())
    return Result<SceneRecord>::Fail(reader.error().empty() ? "invalid JSON" : reader.error());
  const size_t bytes = TextBytes(scene);
  if (bytes > kMaxTextBytes)
    return Result<SceneRecord>::Fail("TextTable.Text: texts take " + std::to_string(bytes) +
                                     " bytes, at most " + std::to_string(kMaxTextBytes) + " fit");
  return scene;
}

}  // namespace orvel
