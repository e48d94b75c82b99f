// Shared pieces of the mesh readers.
#include "exchange/ReadSupport.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvel::exchange::detail {

// Holds the limit checks, the text scanner and the number parsing that mesh readers build on. The
// checks compare one count with one field of ReadLimits and return a Fault naming what was
// exceeded; a count equal to its limit passes. TextWords moves a single cursor through the text
// and counts lines as it crosses them, and the words it yields go to the Parse functions, which
// accept a word only as a whole.
Status CheckMemory(uint64_t count, uint64_t bytesEach, const ReadLimits& limits,
                   const std::string& what) {
  // Dividing the limit avoids a product that could overflow: with 100 bytes allowed and 30 each,
  // 100 / 30 = 3, so 3 pass and 4 fail.
  if (bytesEach != 0 && count > limits.memory / bytesEach)
    return Status::Fail(Fault::Of(FaultKind::kNotEnoughMemory).Field(what));
  return Status::Ok();
}

Status CheckTriangles(uint64_t triangles, const ReadLimits& limits) {
  if (triangles > limits.triangles)
    return Status::Fail(Fault::Of(FaultKind::kTooManyTriangles).Limit(int64_t(limits.triangles)));
  return Status::Ok();
}

Status CheckNodes(uint64_t count, const ReadLimits& limits, const char* what) {
  if (count > limits.nodes)
    return Status::Fail(
        Fault::Of(FaultKind::kTooManyNodes).Field(what).Limit(int64_t(limits.nodes)));
  return Status::Ok();
}

Status CheckDepth(uint64_t depth, const ReadLimits& limits, const char* what) {
  if (depth > limits.depth)
    return Status::Fail(
        Fault::Of(FaultKind::kNestedTooDeep).Field(what).Limit(int64_t(limits.depth)));
  return Status::Ok();
}

Status CheckBytes(uint64_t read, const ReadLimits& limits) {
  if (read > limits.bytes)
    return Status::Fail(Fault::Of(FaultKind::kModelTooLarge).Limit(int64_t(limits.bytes)));
  return Status::Ok();
}

void ReserveFlat(MeshObject& o, uint64_t vertices, bool coloured) {
  // Adds to the present size, so room can be reserved again for a mesh that already has vertices.
  // No limit is checked here.
  o.positions.reserve(o.positions.size() + vertices);
  o.normals.reserve(o.normals.size() + vertices);
  o.indices.reserve(o.indices.size() + vertices);
  if (coloured) o.colours.reserve(o.colours.size() + vertices);
}

void TextWords::SkipSpace(bool acrossLines) {
  while (p_ < text_.size()) {
    const char c = text_[p_];
    if (c == '\n') {
      // The line feed is left unread, so NextOnLine keeps failing until Next or SkipLine crosses
      // it.
      if (!acrossLines) return;
      ++line_;
      ++p_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++p_;
    } else if (c == '#' && skipComments) {
      while (p_ < text_.size() && text_[p_] != '\n') ++p_;
    } else {
      return;
    }
  }
}

bool TextWords::Next(std::string_view& word) {
  SkipSpace(true);
  return NextOnLine(word);
}

bool TextWords::NextOnLine(std::string_view& word) {
  SkipSpace(false);
  if (p_ >= text_.size() || text_[p_] == '\n') return false;
  const std::size_t start = p_;
  while (p_ < text_.size()) {
    const char c = text_[p_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') break;
    if (c == '#' && skipComments) break;
    ++p_;
  }
  // A view into the scanned text, valid only as long as that text is.
  word = text_.substr(start, p_ - start);
  return true;
}

void TextWords::SkipLine() {
  while (p_ < text_.size() && text_[p_] != '\n') ++p_;
  // A last line without a line feed ends at the end of the text and does not raise the line count.
  if (p_ < text_.size()) ++p_, ++line_;
}

bool TextWords::AtEnd() {
  SkipSpace(true);
  return p_ >= text_.size();
}

namespace {
template <class T>
bool ParseNumber(std::string_view w, T& out) {
  // from_chars takes a minus sign for signed and real types but no plus sign.
  if (!w.empty() && w[0] == '+') w.remove_prefix(1);
  if (w.empty()) return false;
  const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}
}  // namespace

bool ParseFloat(std::string_view w, float& out) {
  double d = 0;
  if (!ParseNumber(w, d)) return false;
  // Tested as a double, before narrowing. NaN passes this comparison and is caught by isfinite
  // below.
  if (std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return std::isfinite(out);
}
bool ParseDouble(std::string_view w, double& out) {
  return ParseNumber(w, out) && std::isfinite(out);
}
bool ParseUnsigned(std::string_view w, uint64_t& out) { return ParseNumber(w, out); }
bool ParseSigned(std::string_view w, int64_t& out) { return ParseNumber(w, out); }

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

}  // namespace orvel::exchange::detail
