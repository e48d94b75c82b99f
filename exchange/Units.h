// Lengths and axes of mesh files: the units a file's numbers can stand for and the axis
// that is up in it.
#pragma once

#include <optional>
#include <string_view>

namespace orvel::exchange {

// The axis that is up. The scene is Y-up.
enum class UpAxis { Y, Z };

// The lengths a file's numbers can stand for: the four a user names (mm, cm, m, in) and
// the others a 3MF file may state.
enum class LengthUnit { Micron, Millimetre, Centimetre, Metre, Inch, Foot };

// One scene unit unless the user says otherwise.
inline constexpr LengthUnit kDefaultSceneUnit = LengthUnit::Centimetre;

// The length of one unit in micrometres: a whole number, so that the ratio of two units is
// the nearest double to the true ratio (mm to cm gives 0.1 exactly as a double can).
double MicronsPer(LengthUnit unit);

// The units a user can name for the scene, by their short word ("mm", "cm", "m", "in")
// and their Russian caption ("мм", "см", "м", "дюйм"), in this order.
struct UnitName {
  LengthUnit unit;
  const char* word;
  const char* caption;
};
inline constexpr UnitName kUnitNames[] = {{LengthUnit::Millimetre, "mm", "мм"},
                                          {LengthUnit::Centimetre, "cm", "см"},
                                          {LengthUnit::Metre, "m", "м"},
                                          {LengthUnit::Inch, "in", "дюйм"}};
inline constexpr const char kUnitWords[] = "mm, cm, m or in";

// The unit a word of kUnitNames names, or none.
std::optional<LengthUnit> UnitOfWord(std::string_view word);
// The word of a unit kUnitNames lists ("cm"), or "" for the others.
const char* WordOfUnit(LengthUnit unit);

// "y"/"Y" or "z"/"Z" as an axis, or none.
std::optional<UpAxis> UpAxisOfWord(std::string_view word);

}  // namespace orvel::exchange
