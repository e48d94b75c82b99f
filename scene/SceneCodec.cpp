// Encoding and decoding of the scene record, field by field, little-endian.
#include "scene/SceneCodec.h"

#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "scene/Cp1251.h"

namespace orvel {
namespace {

// Appends to a byte vector it does not own. Overload choice follows a slot's element type, so that
// type fixes the field's width in the file.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  // Shifting puts the low byte first whatever the machine's own byte order: 0x01020304 goes out as
  // 04 03 02 01.
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) out_.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  void Put(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Put(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void Put(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // A text is a two-byte length counted in Windows-1251 bytes, then the bytes, with no terminator.
  // The 16-bit cast loses nothing because EncodeScene has already held the total to 102.
  void Put(const std::string& utf8) {
    const std::string bytes = Utf8ToCp1251(utf8);
    U16(static_cast<uint16_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  std::vector<uint8_t>& out_;
};

// Does no bounds checks of its own: each read must follow a Has for at least as many bytes.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  size_t pos() const { return pos_; }
  bool Has(size_t n) const { return pos_ + n <= in_.size(); }
  uint16_t U16() {
    const uint16_t v = static_cast<uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(in_[pos_ + k]) << (8 * k);
    pos_ += 4;
    return v;
  }
  std::string_view Bytes(size_t n) {
    std::string_view v(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return v;
  }

 private:
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
};

template <class T>
constexpr size_t kWidth = sizeof(T);

}  // namespace

size_t TextBytes(const SceneRecord& s) {
  size_t n = 0;
  for (const auto& t : s.TextTable.Text) n += Cp1251Length(t);
  return n;
}

Result<std::vector<uint8_t>> EncodeScene(const SceneRecord& s) {
  const size_t text = TextBytes(s);
  // The fixed fields leave exactly 102 bytes: one slot across all nine tables takes 548 bytes, its
  // text's length prefix included, so 51 * 548 + 3 signature bytes = 27951 of 28053.
  if (text > kMaxTextBytes)
    return Result<std::vector<uint8_t>>::Fail(
        Fault::Of(FaultKind::kSceneTextsTooLong).Count(int64_t(text)).Limit(kMaxTextBytes));
  std::vector<uint8_t> out;
  out.reserve(kRecordSize);
  Writer w(out);
  out.insert(out.end(), s.Signature.begin(), s.Signature.end());
  SceneRecord::VisitTables(s, [&](std::string_view, const auto& table) {
    using Table = std::remove_cvref_t<decltype(table)>;
    Table::Visit(table, [&](std::string_view, const auto& slots) {
      for (const auto& v : slots) w.Put(v);
    });
  });
  // Fills what the texts left over: 40 text bytes end the fields at 27991, so 62 zeros follow.
  out.resize(kRecordSize, 0);
  return out;
}

Result<SceneRecord> DecodeScene(std::span<const uint8_t> bytes) {
  SceneRecord s;
  Reader r(bytes);
  // The first fault ends decoding: a return below leaves only the current field's lambda, and the
  // loop condition makes the fields still to be visited do nothing.
  std::optional<Fault> error;
  if (!r.Has(3)) return Result<SceneRecord>::Fail(Fault::Of(FaultKind::kSceneSignature));
  for (auto& c : s.Signature) c = static_cast<char>(r.Bytes(1)[0]);

  SceneRecord::VisitTables(s, [&](std::string_view tableName, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [&](std::string_view fieldName, auto& slots) {
      using T = typename std::remove_reference_t<decltype(slots)>::value_type;
      for (size_t i = 0; i < slots.size() && !error; ++i) {
        const auto where = [&] {
          return std::string(tableName) + "." + std::string(fieldName) + "[" + std::to_string(i) +
                 "]";
        };
        if constexpr (std::is_same_v<T, std::string>) {
          if (!r.Has(2)) {
            error = Fault::Of(FaultKind::kSceneEndsInside).Field(where());
            return;
          }
          // Read as signed, so the bytes FF FF give -1 and fail here instead of asking for 65535
          // bytes.
          const auto n = static_cast<int16_t>(r.U16());
          if (n < 0) {
            error = Fault::Of(FaultKind::kSceneNegativeText).Field(where()).Count(n);
            return;
          }
          // Tested before the input's length, so a text that overruns the record gets its own
          // fault even when the input is also too short.
          if (r.pos() + static_cast<size_t>(n) > kRecordSize) {
            error = Fault::Of(FaultKind::kSceneTextPastEnd).Field(where());
            return;
          }
          if (!r.Has(static_cast<size_t>(n))) {
            error = Fault::Of(FaultKind::kSceneEndsInside).Field(where());
            return;
          }
          slots[i] = Cp1251ToUtf8(r.Bytes(static_cast<size_t>(n)));
        } else {
          constexpr size_t width = kWidth<T>;
          // The record bound also holds the texts to 102 bytes in total: with 103,
          // TetrahedronTable.Wire[50] would end at 28054 and fail, even if the input goes on.
          if (!r.Has(width) || r.pos() + width > kRecordSize) {
            error = Fault::Of(FaultKind::kSceneEndsInside).Field(where());
            return;
          }
          if constexpr (std::is_same_v<T, float>)
            slots[i] = std::bit_cast<float>(r.U32());
          else if constexpr (std::is_same_v<T, int32_t>)
            slots[i] = static_cast<int32_t>(r.U32());
          else
            slots[i] = static_cast<int16_t>(r.U16());
        }
      }
    });
  });
  if (error) return Result<SceneRecord>::Fail(*error);
  return s;
}

}  // namespace orvel
