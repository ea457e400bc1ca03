/*
 * Turns integers and floating-point values into text under numeric format strings, and reads such
 * text back. Formatting first tries the format as a letter with an optional precision, then as a
 * custom pattern if it holds a digit placeholder, and otherwise logs an error and uses the default
 * text. Rounding, exponent notation and custom patterns share one decimal form, Digits, so they
 * work on characters rather than on binary fractions. Parsing trims blanks, normalizes the sign
 * and requires the whole text to be used, returning nothing otherwise.
 */
#include "engine/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A number as significant decimal digits: value = 0.d1d2d3... x 10^scale. No leading or trailing
// zeros in `digits`; empty digits is zero.
struct Digits {
  bool negative = false;
  std::string digits;
  // Position of the decimal point counted from the start of `digits`: 1234.5 is "12345" with scale
  // 4, and 0.05 is "5" with scale -1.
  int scale = 0;
};

// Also keeps the fixed-size buffers below large enough: the largest double has 309 whole digits,
// so with 100 decimals, a sign and a point it needs 411 of the 512 characters.
constexpr int kMaxPrecision = 100;

// The scale counts from the front, so dropping zeros at the back leaves the value alone: 1200
// becomes "12", still with scale 4. Zero gets scale 0, so that it has one form.
void StripTrailingZeros(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

Digits FromUnsigned(std::uint64_t magnitude, bool negative) {
  Digits d;
  d.negative = negative;
  if (magnitude != 0) {
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
  }
  StripTrailingZeros(d);
  return d;
}

// Parses the "d.ddde+XX" text that to_chars writes in scientific form.
Digits FromScientific(std::string_view text) {
  Digits d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  int exponent = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      d.digits += c;
    } else if (c == 'e' || c == 'E') {
      // from_chars accepts a '-' but not a '+', so a plus sign is stepped over.
      std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
      break;
    }
  }
  const std::size_t firstNonZero = d.digits.find_first_not_of('0');
  // Zero is kept as empty digits, but its sign survives, so negative zero prints as "-0" in the
  // general form.
  if (firstNonZero == std::string::npos) {
    d.digits.clear();
    return d;
  }
  // Scientific text has one digit before the point, while Digits has none, hence the extra one:
  // "1.25e+03" becomes "125" with scale 4.
  d.scale = exponent + 1;
  StripTrailingZeros(d);
  return d;
}

// Without a precision, to_chars writes the fewest digits that read back as the same value of type
// T, so 0.1f gives just "1".
template <class T>
Digits ShortestDigits(T value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

template <class T>
Digits SignificantDigits(T value, int count) {
  char buf[160];
  // The precision of to_chars counts digits after the point, so one is taken off for the digit
  // before it.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::max(count, 1) - 1);
  return FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

// Keeps the first `keep` digits, rounding half away from zero on the digits.
void RoundDigits(Digits& d, int keep) {
  if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
  // A negative `keep` means that even the first digit lies below the place just after the last one
  // kept, so the value is under half a unit and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  // `keep` may be 0: 0.6 rounded to no decimals drops its 6, and the carry below leaves "1" with
  // scale 1.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      // The carry ran through every kept digit, so the number grows by one place: "999" with scale
      // 3, kept to 2 digits, becomes "100" with scale 4, which is 1000.
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  StripTrailingZeros(d);
}

// The general form: fixed notation unless the exponent is large or very small.
std::string General(const Digits& d, int maxDigits) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  const int len = static_cast<int>(d.digits.size());
  // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes "1E-05". At the
  // other end, a number with more whole places than `maxDigits` takes an exponent.
  if (d.scale > maxDigits || d.scale < -3) {
    const int exponent = d.scale - 1;
    out += d.digits[0];
    if (len > 1) out += "." + d.digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int a = std::abs(exponent);
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
  }
  if (d.scale <= 0) return out + "0." + std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
  if (d.scale >= len) return out + d.digits + std::string(static_cast<std::size_t>(d.scale - len), '0');
  return out + d.digits.substr(0, static_cast<std::size_t>(d.scale)) + "." +
         d.digits.substr(static_cast<std::size_t>(d.scale));
}

std::string Group(std::string_view wholeDigits) {
  std::string out;
  const std::size_t n = wholeDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += wholeDigits[i];
    // Counting the digits still to come puts the groups in line with the right end: in "1234567" a
    // comma follows the 1 (6 left) and the 4 (3 left).
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// Inserts group separators into fixed text such as "-1234.50".
std::string GroupFixed(const std::string& fixed) {
  // The sign and the fraction stay out of the grouping, which counts digits only; otherwise
  // "-123.00" would gain a comma after its sign.
  const std::size_t start = !fixed.empty() && fixed[0] == '-' ? 1 : 0;
  std::size_t point = fixed.find('.');
  if (point == std::string::npos) point = fixed.size();
  return fixed.substr(0, start) + Group(std::string_view(fixed).substr(start, point - start)) + fixed.substr(point);
}

struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

// Returns nothing for text that is not one letter plus digits, which tells the caller to try a
// custom pattern. An empty format means G, and the letter comes back in upper case.
std::optional<Standard> ParseStandard(std::string_view format) {
  if (format.empty()) return Standard{'G', -1};
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  // Leaves at most nine precision digits, so the sum below fits an int; the result is then capped
  // at kMaxPrecision.
  if (format.size() > 10) return std::nullopt;
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char p : format.substr(1)) {
      if (p < '0' || p > '9') return std::nullopt;
      precision = precision * 10 + (p - '0');
    }
  }
  return Standard{static_cast<char>(std::toupper(static_cast<unsigned char>(c))), std::min(precision, kMaxPrecision)};
}

void ReportFormat(std::string_view format, std::string_view what) {
  Debug::LogError("Number format \"" + std::string(format) + "\" " + std::string(what) + "; the default text is used");
}

// Custom numeric formats: 0 # . , % and literals (quoted, escaped or plain). Only the first
// section of a ";"-separated format is used; a negative number gets a leading "-".
std::string Custom(Digits d, std::string_view format) {
  struct Token {
    enum Kind { IntDigit, DecDigit, Point, Percent, Literal } kind;
    char placeholder = 0;
    std::string text;
  };
  std::vector<Token> tokens;
  int wholePlaces = 0, firstWholeZero = -1, decimalPlaces = 0, lastDecimalZero = -1;
  int percent = 0, scaling = 0;
  // A comma's meaning depends on what follows: before another whole digit place it turns on
  // grouping, otherwise it divides by 1000. `pendingComma` holds it until that is known.
  bool grouping = false, seenPoint = false, pendingComma = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == ';') break;
    if (c == '\'' || c == '"') {
      const std::size_t end = format.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? format.size() : end;
      tokens.push_back({Token::Literal, 0, std::string(format.substr(i + 1, stop - i - 1))});
      i = stop;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < format.size()) tokens.push_back({Token::Literal, 0, std::string(1, format[++i])});
      continue;
    }
    if (c == '0' || c == '#') {
      if (!seenPoint) {
        if (pendingComma) grouping = true;
        pendingComma = false;
        if (c == '0' && firstWholeZero < 0) firstWholeZero = wholePlaces;
        ++wholePlaces;
        tokens.push_back({Token::IntDigit, c, {}});
      } else {
        if (c == '0') lastDecimalZero = decimalPlaces;
        ++decimalPlaces;
        tokens.push_back({Token::DecDigit, c, {}});
      }
      continue;
    }
    if (c == ',') {
      if (!seenPoint && wholePlaces > 0) {
        if (pendingComma) ++scaling;
        pendingComma = true;
      }
      continue;
    }
    if (pendingComma) {
      ++scaling;
      pendingComma = false;
    }
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      tokens.push_back({Token::Point, 0, {}});
    } else if (c == '%') {
      ++percent;
      tokens.push_back({Token::Percent, 0, {}});
    } else {
      tokens.push_back({Token::Literal, 0, std::string(1, c)});
    }
  }
  if (pendingComma) ++scaling;

  // Moves the point instead of multiplying, so no precision is lost: 0.256 under "0.0%" goes from
  // scale 0 to 2 and reads "25.6%". Under "0,," 1234567 drops from scale 7 to 1 and reads "1".
  // Zero has no digits to shift.
  if (!d.digits.empty()) d.scale += 2 * percent - 3 * scaling;
  // Must run before the split below, since a carry can add a whole digit: 9.99 under "0.0" becomes
  // "1" with scale 2 and is written "10.0".
  RoundDigits(d, d.scale + decimalPlaces);

  std::string whole, fraction;
  const int len = static_cast<int>(d.digits.size());
  if (d.scale > 0) {
    whole = d.digits.substr(0, static_cast<std::size_t>(std::min(d.scale, len)));
    if (d.scale > len) whole.append(static_cast<std::size_t>(d.scale - len), '0');
    if (len > d.scale) fraction = d.digits.substr(static_cast<std::size_t>(d.scale));
  } else if (len > 0) {
    fraction = std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
  }
  // The leftmost 0 forces a digit in its place and in all whole places after it, so "#00" needs at
  // least two. For decimals the last 0 decides in the same way.
  const std::size_t minWhole = firstWholeZero >= 0 ? static_cast<std::size_t>(wholePlaces - firstWholeZero) : 0;
  if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
  const std::size_t minFraction = static_cast<std::size_t>(lastDecimalZero + 1);
  if (fraction.size() < minFraction) fraction.append(minFraction - fraction.size(), '0');

  // The sign is chosen after rounding, so -0.001 under "0.0" is "0.0" without a minus.
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  const int wholeLen = static_cast<int>(whole.size());
  auto emitWholeDigit = [&](int k) {
    out += whole[static_cast<std::size_t>(k)];
    const int left = wholeLen - 1 - k;
    if (grouping && left > 0 && left % 3 == 0) out += ',';
  };
  int wholeIndex = 0;
  int decimalIndex = 0;
  bool wholeWritten = wholePlaces > 0;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::IntDigit: {
        if (wholeIndex == 0) {
          // Digits that have no place of their own go out with the first placeholder: 12345 under
          // "##-##" gives "123-45".
          for (int k = 0; k < wholeLen - wholePlaces; ++k) emitWholeDigit(k);
        }
        const int k = wholeLen - wholePlaces + wholeIndex;
        // `k` is negative while the number has fewer digits than the pattern has places, and those
        // placeholders write nothing.
        if (k >= 0) emitWholeDigit(k);
        ++wholeIndex;
        break;
      }
      case Token::Point:
        // A pattern such as ".00" has no whole placeholder, so the whole digits are written here:
        // 12.5 gives "12.50".
        if (!wholeWritten && decimalPlaces > 0) {
          for (int k = 0; k < wholeLen; ++k) {
            if (k == 0 && whole[0] == '0' && wholeLen == 1) break;
            emitWholeDigit(k);
          }
          wholeWritten = true;
        }
        // The point appears only with decimals after it, so 3 under "0.##" is "3".
        if (!fraction.empty()) out += '.';
        break;
      case Token::DecDigit:
        if (decimalIndex < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(decimalIndex)];
        ++decimalIndex;
        break;
      case Token::Percent: out += '%'; break;
      case Token::Literal: out += t.text; break;
    }
  }
  return out;
}

bool IsCustom(std::string_view format) { return format.find_first_of("0#") != std::string_view::npos; }

template <class T>
std::string FormatFloating(T value, std::string_view format) {
  // Infinities and NaN have no digits to lay out, so they are settled before the format is looked
  // at.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  constexpr bool kIsFloat = std::is_same_v<T, float>;
  constexpr int kDefaultPrecision = kIsFloat ? 7 : 15;
  auto standard = ParseStandard(format);
  if (!standard) {
    // The value is first cut to 7 or 15 significant digits, which hides binary noise: 2.675 under
    // "0.00" gives "2.68", while "F2" rounds the exact binary value, slightly below 2.675, to
    // "2.67".
    if (IsCustom(format)) return Custom(SignificantDigits(value, kDefaultPrecision), format);
    ReportFormat(format, "is not a numeric format");
    standard = Standard{'G', -1};
  }
  switch (standard->letter) {
    case 'F':
    case 'N': {
      const int decimals = standard->precision < 0 ? 2 : standard->precision;
      char buf[512];
      auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
      if (res.ec != std::errc{}) break;
      std::string fixed(buf, res.ptr);
      return standard->letter == 'N' ? GroupFixed(fixed) : fixed;
    }
    case 'G':
    case 'R':
      if (standard->letter == 'G' && standard->precision > 0) {
        // The precision serves as digit count and as exponent threshold: 12345.678 under "G4" has
        // 4 digits and scale 5, so it reads "1.235E+04".
        return General(SignificantDigits(value, standard->precision), standard->precision);
      }
      break;
    default: ReportFormat(format, "does not apply to a floating-point value"); break;
  }
  const Digits d = ShortestDigits(value);
  // The larger limit keeps numbers with 16 or 17 significant digits in fixed notation, while the
  // double 1e15, with one digit and scale 16, becomes "1E+15".
  return General(d, std::max(static_cast<int>(d.digits.size()), kDefaultPrecision));
}

// The sign travels apart from the magnitude, so padding and grouping touch digits only: -5 under
// "D3" is "-005".
std::string FormatWhole(std::uint64_t magnitude, bool negative, std::string_view format) {
  auto standard = ParseStandard(format);
  if (!standard) {
    if (IsCustom(format)) return Custom(FromUnsigned(magnitude, negative), format);
    ReportFormat(format, "is not a numeric format");
    standard = Standard{'G', -1};
  }
  const std::string sign = negative ? "-" : "";
  std::string digits = std::to_string(magnitude);
  switch (standard->letter) {
    case 'D':
      if (standard->precision > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<std::size_t>(standard->precision) - digits.size(), '0');
      }
      return sign + digits;
    case 'F':
    case 'N': {
      const int decimals = standard->precision < 0 ? 2 : standard->precision;
      std::string whole = standard->letter == 'N' ? Group(digits) : digits;
      return sign + whole + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0') : "");
    }
    case 'G':
      // Rounds only when there are more digits than asked for: 12345 under "G3" becomes "123" with
      // scale 5 and reads "1.23E+04".
      if (standard->precision > 0 && static_cast<int>(digits.size()) > standard->precision) {
        Digits d = FromUnsigned(magnitude, negative);
        RoundDigits(d, standard->precision);
        return General(d, standard->precision);
      }
      return sign + digits;
    case 'R': return sign + digits;
    default: ReportFormat(format, "does not apply to an integer"); return sign + digits;
  }
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    // from_chars takes no '+', so it is removed above; without this check "+-5" would then read as
    // -5.
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  T value{};
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text with anything left over, such as "12a" or "1,000", and values outside the range of T give
  // nothing.
  if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (EqualsIgnoreCase(text, "Infinity")) {
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();

  // Canonical text for from_chars, which reads the same way in every locale.
  std::string canonical;
  std::size_t i = 0;
  int mantissaDigits = 0;
  int wholeDigits = 0;
  bool leadingZeros = true;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ','); ++i) {
    if (text[i] == ',') {
      // Commas are skipped wherever they stand among the whole digits, so "1,2,3" reads as 123,
      // but one before the first digit is refused.
      if (mantissaDigits == 0) return std::nullopt;
      continue;
    }
    canonical += text[i];
    ++mantissaDigits;
    if (text[i] != '0') leadingZeros = false;
    // Counts whole digits from the first nonzero one, for the test on overflow below: "0012"
    // counts 2.
    if (!leadingZeros) ++wholeDigits;
  }
  if (i < text.size() && text[i] == '.') {
    canonical += '.';
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      canonical += text[i];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string_view rest = text.substr(i + 1);
    bool negativeExponent = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      negativeExponent = rest[0] == '-';
      rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;
    for (char c : rest) {
      if (c < '0' || c > '9') return std::nullopt;
      // Stops growing at six digits, so the exponent cannot overflow and is still far outside the
      // range of float and double.
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (negativeExponent) exponent = -exponent;
    canonical += 'e' + std::to_string(exponent);
    i = text.size();
  }
  if (i != text.size()) return std::nullopt;

  T value{};
  auto res = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large reads as an infinity, too small as zero.
    const bool huge = wholeDigits + exponent > 0;
    value = huge ? std::numeric_limits<T>::infinity() : T(0);
  } else if (res.ec != std::errc{} || res.ptr != canonical.data() + canonical.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string FormatInteger(std::int64_t value, std::string_view format) {
  const bool negative = value < 0;
  // Subtracting as unsigned gives the right magnitude even for the smallest int64, 2^63, where
  // negating the signed value would overflow.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FormatWhole(magnitude, negative, format);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format) { return FormatWhole(value, false, format); }
std::string FormatFloat(float value, std::string_view format) { return FormatFloating(value, format); }
std::string FormatDouble(double value, std::string_view format) { return FormatFloating(value, format); }
// The empty format selects the shortest digits that read back as the same value.
std::string RoundTripText(float value) { return FormatFloating(value, {}); }
std::string RoundTripText(double value) { return FormatFloating(value, {}); }

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseWhole<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. copysign matters when
// the result is zero, so -0.3 gives -0.0. Infinities and NaN come back unchanged.
double RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return std::copysign(floor, value);
  if (diff > 0.5) return std::copysign(floor + 1.0, value);
  return std::copysign(std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0, value);
}

}  // namespace engine
