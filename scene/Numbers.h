// Number texts shown by the programs and read from their text boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvel {

// Rounds to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double v);

// The shortest decimal text that reads back to `v` (as a double), with `sep` as the
// decimal separator and no exponent for ordinary values: 1.5 -> "1,5" with ','; -0.5 -> "-0,5";
// 0 -> "0". Used by the read-out labels and the mouse read-out.
std::string ShortestText(double v, char sep);

// The same for a Single: the shortest text that reads back to the same float.
std::string ShortestText(float v, char sep);

// Print-style text with "." as the decimal point: a leading blank where a minus sign
// would stand, no zero before the point (" .5"), no trailing zeros, up to 15
// significant digits, exponent form ("1E-05", "1.5E+20") for very small or large values.
// The frame-rate label and the screensaver's speed text use it.
std::string PrintText(double v);

// The angle text: up to seven significant digits, no trailing zeros, `sep` as the
// decimal separator (45 -> "45", 12.5 -> "12.5").
std::string AngleText(float v, char sep);

// Reads a number in the user's regional format: optional blanks, sign, digits with `sep`
// as the separator, optional exponent. The whole text must be a number; empty fails.
std::optional<double> ParseRegionalNumber(std::string_view text, char sep);

// The same, as a Single; a number beyond the range of a Single fails.
std::optional<float> ParseRegionalSingle(std::string_view text, char sep);

// How far a text typed into a number box is from the form ParseRegionalNumber reads:
// kComplete has that form (its value may still be out of range), kUnfinished can still
// get it by typing on ("", "-", "+", the separator alone, "1e", "1e-", ...), kNoNumber
// cannot, whatever follows.
enum class NumberText { kComplete, kUnfinished, kNoNumber };
NumberText ClassifyNumberText(std::string_view text, char sep);

}  // namespace orvel
