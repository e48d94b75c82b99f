// STL, binary and text.
#include "exchange/StlRead.h"

#include <string>

#include "exchange/ReadSupport.h"

namespace orvel::exchange {

using namespace detail;

// Turns STL bytes into a MeshScene, from binary records or from text. ReadStl compares the length
// with the triangle count stored at byte 80 and takes the binary path on an exact match, the text
// path otherwise. The binary path goes through BinaryStlBuilder, where Begin checks the limits and
// clears the object, Add may then be called repeatedly with runs of records, and Finish moves the
// object out, so another read has to start at Begin. Binary input gives one object, text input one
// object per solid, and both paths check the limits before they store triangles.
Status BinaryStlBuilder::Begin(uint32_t count, const ReadLimits& limits) {
  if (Status st = CheckMemory(uint64_t(count) * 3, kVertexBytes, limits,
                              std::to_string(count) + " triangles");
      !st)
    return st;
  if (Status st = CheckTriangles(count, limits); !st) return st;
  object_ = MeshObject{};
  ReserveFlat(object_, uint64_t(count) * 3, false);
  added_ = 0;
  return Status::Ok();
}

Status BinaryStlBuilder::Add(const unsigned char* r, std::size_t n) {
  // The piece's vertices are made in place, in one pass over its records.
  const std::size_t first = object_.positions.size();
  // Corners are not shared, so each record adds three entries to all three arrays. With 4
  // triangles already held, first is 12, and 2 more records take the arrays to 18.
  object_.positions.resize(first + 3 * n);
  object_.normals.resize(first + 3 * n);
  object_.indices.resize(first + 3 * n);
  Vec3* p = object_.positions.data() + first;
  Vec3* normal = object_.normals.data() + first;
  uint32_t* index = object_.indices.data() + first;
  for (std::size_t k = 0; k < n; ++k, r += kStlRecordBytes, p += 3, normal += 3, index += 3) {
    Vec3 given;
    for (int j = 0; j < 3; ++j) {
      // The normal fills bytes 0 to 11 of the record and corner i starts at 12 * (i + 1), so the y
      // of corner 1 is read at 24 + 4 = 28. The attribute word at byte 48 is stepped over by the
      // stride.
      given[j] = LoadFloat(r + 4 * j, false);
      for (int i = 0; i < 3; ++i) p[i][j] = LoadFloat(r + 12 * (i + 1) + 4 * j, false);
    }
    if (!Finite(p[0]) || !Finite(p[1]) || !Finite(p[2])) {
      // Cut back to the k triangles that were complete, so the arrays keep equal lengths and hold
      // no half-read corners. The number in the message counts from 1 across earlier calls: added_
      // 1000 and k 4 name triangle 1005.
      object_.positions.resize(first + 3 * k);
      object_.normals.resize(first + 3 * k);
      object_.indices.resize(first + 3 * k);
      return Status::Fail("triangle " + std::to_string(added_ + k + 1) +
                          ": a corner is not a finite number");
    }
    // A stored normal that Normalised turns down is replaced by one worked out from the corners.
    if (!Normalised(given)) given = FlatNormal(p[0], p[1], p[2]);
    normal[0] = normal[1] = normal[2] = given;
    const uint32_t at = uint32_t(first + 3 * k);
    index[0] = at, index[1] = at + 1, index[2] = at + 2;
  }
  added_ += n;
  return Status::Ok();
}

MeshScene BinaryStlBuilder::Finish() {
  MeshScene scene;
  scene.objects.push_back(std::move(object_));
  return scene;
}

namespace {

Result<MeshScene> ReadBinaryStl(std::string_view bytes, const ReadLimits& limits) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The count is read without a length check here, because ReadStl has already made sure that the
  // header is present and that exactly count records follow it.
  const uint32_t count = Load32(p + 80, false);
  BinaryStlBuilder builder;
  if (Status st = builder.Begin(count, limits); !st) return Result<MeshScene>::Fail(st.fault());
  if (Status st = builder.Add(p + kStlHeaderBytes, count); !st)
    return Result<MeshScene>::Fail(st.fault());
  return builder.Finish();
}

Result<MeshScene> TextStlFailure(const TextWords& words, const std::string& what) {
  return Result<MeshScene>::Fail("line " + std::to_string(words.line()) + ": " + what);
}

// solid NAME / facet normal x y z / outer loop / vertex x y z (3) / endloop / endfacet /
// endsolid; keywords in any case, several solids one after another.
Result<MeshScene> ReadTextStl(std::string_view text, const ReadLimits& limits) {
  // Every facet takes well over 60 bytes of text: its count is bounded by the size.
  if (Status st = CheckMemory(text.size() / 60 * 3 + 3, kVertexBytes, limits,
                              "an STL text of " + std::to_string(text.size()) + " bytes");
      !st)
    return Result<MeshScene>::Fail(st.fault());
  MeshScene scene;
  uint64_t triangles = 0;
  TextWords words(text);
  std::string_view w;
  // Input whose length does not fit its binary count also ends up here, a truncated binary file
  // for instance, so the message names both formats.
  if (!words.Next(w) || Lower(w) != "solid")
    return Result<MeshScene>::Fail(
        "neither binary STL (84 + 50 bytes a triangle) nor STL text (it starts with \"solid\")");
  for (;;) {
    MeshObject object;
    // The rest of the "solid" line is the name.
    std::string name;
    std::string_view part;
    while (words.NextOnLine(part)) name += (name.empty() ? "" : " ") + std::string(part);
    object.name = name;
    bool ended = false;
    while (words.Next(w)) {
      const std::string key = Lower(w);
      if (key == "endsolid") {
        // Whatever follows "endsolid" on its line, usually the name again, must not be taken for
        // the next keyword.
        words.SkipLine();
        ended = true;
        break;
      }
      if (key != "facet") return TextStlFailure(words, "\"facet\" or \"endsolid\" expected");
      Vec3 normal{0, 0, 0};
      if (!words.Next(w) || Lower(w) != "normal")
        return TextStlFailure(words, "\"normal\" expected");
      for (float& c : normal)
        if (!words.Next(w) || !ParseFloat(w, c))
          return TextStlFailure(words, "a number expected in the normal");
      if (!words.Next(w) || Lower(w) != "outer" || !words.Next(w) || Lower(w) != "loop")
        return TextStlFailure(words, "\"outer loop\" expected");
      Vec3 v[3];
      for (Vec3& corner : v) {
        if (!words.Next(w) || Lower(w) != "vertex")
          return TextStlFailure(words, "\"vertex\" expected (a facet has three corners)");
        for (float& c : corner)
          if (!words.Next(w) || !ParseFloat(w, c))
            return TextStlFailure(words, "a finite number expected in the vertex");
      }
      if (!words.Next(w) || Lower(w) != "endloop")
        return TextStlFailure(words, "\"endloop\" expected (a facet has three corners)");
      if (!words.Next(w) || Lower(w) != "endfacet")
        return TextStlFailure(words, "\"endfacet\" expected");
      // The count runs on across solids, so the limit holds for the whole file and not for one
      // object.
      if (Status st = CheckTriangles(++triangles, limits); !st)
        return Result<MeshScene>::Fail(st.fault());
      AddFlatTriangle(object, v[0], v[1], v[2], nullptr, nullptr, nullptr, &normal);
    }
    // The loop also stops when the words run out; ended tells that case from a proper "endsolid".
    if (!ended) return TextStlFailure(words, "the file ends before \"endsolid\"");
    scene.objects.push_back(std::move(object));
    if (words.AtEnd()) break;
    if (!words.Next(w) || Lower(w) != "solid")
      return TextStlFailure(words, "\"solid\" expected after \"endsolid\"");
  }
  return scene;
}

}  // namespace

Result<MeshScene> ReadStl(std::string_view bytes, const ReadLimits& limits) {
  // The length decides, not the first word, since a binary header may itself begin with "solid". A
  // count of 2 needs exactly 84 + 2 * 50 = 184 bytes. The first test keeps Load32 from reading
  // beyond a shorter input.
  if (bytes.size() >= kStlHeaderBytes &&
      IsBinaryStlSize(bytes.size(),
                      Load32(reinterpret_cast<const unsigned char*>(bytes.data()) + 80, false)))
    return ReadBinaryStl(bytes, limits);
  return ReadTextStl(bytes, limits);
}

}  // namespace orvel::exchange
