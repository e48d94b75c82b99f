// The units' lengths and names.
#include "exchange/Units.h"

namespace orvel::exchange {

double MetresPer(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Micron: return 1e-6;
    case LengthUnit::Millimetre: return 1e-3;
    case LengthUnit::Centimetre: return 1e-2;
    case LengthUnit::Metre: return 1;
    case LengthUnit::Inch: return 0.0254;
    case LengthUnit::Foot: return 0.3048;
  }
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
