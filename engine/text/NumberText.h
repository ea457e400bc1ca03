#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Numbers as text in the game's one fixed culture (the invariant culture: "." for decimals, ","
// between groups of three digits, "-" for negatives, "Infinity" and "NaN"), whatever the
// process locale says.
//
// Format strings follow the usual standard and custom numeric forms:
//   ""/"G"/"R"  integers in decimal; floating-point values as the shortest text that parses back to
//               the same value ("6", "6.5", "0.1", "1E+20", "1E-05")
//   "Gn"        at most n significant digits
//   "Dn"        integers with at least n digits, zero-padded ("{0:D2}" of 5 is "05")
//   "Fn", "Nn"  n decimals (2 when n is left out), "N" also with group separators ("1,350")
//   custom      "0.00", "#,##0", "0.#", "00%" ... with 0 # . , % and quoted or escaped literals
// A format that does not apply (say "D2" for a float) writes the value's default text.

std::string FormatInteger(std::int64_t value, std::string_view format = {});
std::string FormatUnsigned(std::uint64_t value, std::string_view format = {});
std::string FormatFloat(float value, std::string_view format = {});
std::string FormatDouble(double value, std::string_view format = {});

// The shortest text that parses back to exactly the same value.
std::string RoundTripText(float value);
std::string RoundTripText(double value);

// Parsing in the same culture. Blanks around the number and a leading sign are allowed; integers
// take digits only and fail on overflow; floating-point text may hold group separators in the
// whole part, a fraction and an exponent, and "Infinity"/"NaN" in any letter case. A value too
// large for the type reads as an infinity, one too small as zero.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Rounds to the nearest whole number; a value exactly halfway goes to the even neighbour
// (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
double RoundHalfToEven(double value);

}  // namespace engine
