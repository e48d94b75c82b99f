// The units' lengths and names.
#include "exchange/Units.h"

namespace orvel::exchange {

// Gives each length unit in micrometres and turns words into units or axes; both unit lookups
// search kUnitNames, so Micron and Foot have a length but no word.
double MicronsPer(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Micron: return 1;
    case LengthUnit::Millimetre: return 1e3;
    case LengthUnit::Centimetre: return 1e4;
    case LengthUnit::Metre: return 1e6;
    case LengthUnit::Inch: return 25400;
    case LengthUnit::Foot: return 304800;
  }
  // Reached only by a value outside the enum; 1 keeps a ratio of units from dividing by zero.
  return 1;
}

std::optional<LengthUnit> UnitOfWord(std::string_view word) {
  for (const UnitName& u : kUnitNames)
    if (word == u.word) return u.unit;
  return std::nullopt;
}

const char* WordOfUnit(LengthUnit unit) {
  for (const UnitName& u : kUnitNames)
    if (u.unit == unit) return u.word;
  return "";
}

std::optional<UpAxis> UpAxisOfWord(std::string_view word) {
  if (word == "y" || word == "Y") return UpAxis::Y;
  if (word == "z" || word == "Z") return UpAxis::Z;
  return std::nullopt;
}

}  // namespace orvel::exchange
