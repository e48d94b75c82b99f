// The scene record as JSON text and back, for the command-line scene tool.
#pragma once

#include <string>
#include <string_view>

#include "scene/Result.h"
#include "scene/Scene.h"

namespace orvel {

// The whole record as a JSON object: "Signature" (decoded from Windows-1251), then every
// table and every field in file order, each field an array of its 51 values on one line.
// Singles use the shortest text that reads back to the same float; negative zero is
// "-0.0"; NaN and the infinities, which JSON numbers cannot hold, are the strings "NaN",
// "Infinity" and "-Infinity".
std::string SceneToJson(const SceneRecord& scene);

// Reads JSON of the shape SceneToJson writes. Tables, fields and the signature may come in
// any order or be left out (left out means zero, empty texts, three zero bytes for the
// signature). Fails with a one-line message naming the problem: malformed JSON, an unknown
// or repeated table or field, a value of the wrong type, an array that does not hold 51
// values, a value outside its type's range, a character Windows-1251 lacks, or texts that
// do not fit in the record.
Result<SceneRecord> SceneFromJson(std::string_view json);

// One Single as SceneToJson writes it.
std::string SingleToJson(float v);

}  // namespace orvel
