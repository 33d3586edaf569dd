// Number text and rounding over every 80-bit pattern. Bytes 0-9 are the value as stored
// (mantissa with its explicit integer bit, then sign and exponent), so NaNs, infinities,
// subnormals, pseudo-denormals, unnormals and pseudo-infinities all come up; byte 10 is
// the count of digits and byte 11 the count of decimals, as signed bytes (in range and out
// of it); byte 12 picks how many leading limbs the conversion's bounds carry (1 + byte mod
// 12), so that narrow bounds, which rarely agree, drive it to its exact path too (for
// values within 2^+-1100). Missing bytes read 0.
//
// Checked beyond crashes and sanitizer reports, from the rule itself:
//  - a count out of range is error 5 and a value that is not a finite number error 6;
//  - the text is a sign cell ("-" exactly for a negative value) and a number with at most
//    the count of significant digits, no leading 0, no trailing zeros or point, at most
//    count + 8 characters, and it reads back within one unit of its last digit;
//  - with 18 digits the text holds the value correctly rounded to 18 significant digits
//    (nearest, ties to even), as the C library prints it in the default rounding mode, and
//    so does the 18-digit conversion with bounds of any width;
//  - a rounding of a finite value is finite and within half a unit of the last decimal;
//    a value that is not finite comes back unchanged, for the number text to refuse.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "font/decimal_mantissa.h"
#include "font/number_text.h"
#include "platform/real.h"
#include "platform/runtime_error.h"
#include "scratch_dir.h"

namespace {

using dipole::Real;
using dipole::RunTimeError;
using dipole::fuzzing::Violated;

constexpr int kExponentBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// The value the FPU gives the pattern, taken from the fields and built with exact
// arithmetic; false for the patterns it refuses (infinities, NaNs, unnormals).
bool FiniteValueOf(uint64_t mantissa, uint16_t signExponent, Real& value) {
  int biased = signExponent & 0x7FFF;
  if (biased == 0x7FFF) return false;
  if (biased != 0 && (mantissa & kIntegerBit) == 0) return false;
  value = std::ldexp(static_cast<Real>(mantissa), (biased == 0 ? 1 : biased) - kExponentBias - 63);
  if (signExponent & 0x8000) value = -value;
  return true;
}

int ErrorNumber(auto&& call) {
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

void CheckText(const std::string& text, Real value, int digits) {
  if (text.size() < 2 || text.size() > static_cast<std::size_t>(digits) + 8) {
    Violated("text length within count + 8");
  }
  if (text[0] != (value < 0 ? '-' : ' ')) Violated("sign cell");
  if (value == 0) {
    if (text != " 0") Violated("zero reads \" 0\"");
    return;
  }
  const std::size_t e = text.find('E');
  const std::string number = text.substr(1, e == std::string::npos ? std::string::npos : e - 1);
  int significant = 0;
  bool point = false;
  bool leading = true;
  for (char c : number) {
    if (c == '.') {
      if (point) Violated("one point at most");
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (leading && c == '0' && !point) Violated("no leading 0");
      if (c != '0') leading = false;
      if (!leading) ++significant;
    } else {
      Violated("digits and a point only");
    }
  }
  if (point && (number.back() == '0' || number.back() == '.')) {
    Violated("no trailing zeros or point");
  }
  // Positional zeros in front of the point are digits too, but they are exact: count the
  // ones after the last non-zero digit out.
  if (!point) {
    std::size_t last = number.find_last_not_of('0');
    significant -= static_cast<int>(number.size() - 1 - last);
  }
  if (significant < 1 || significant > digits) Violated("1 to count significant digits");
  if (e != std::string::npos) {
    if (text.size() < e + 3 || (text[e + 1] != '+' && text[e + 1] != '-') || text[e + 2] == '0' ||
        text.size() > e + 6 || text.find_first_not_of("0123456789", e + 2) != std::string::npos) {
      Violated("exponent: E, a sign, 1 to 4 digits without leading zeros");
    }
  }

  // Read back: two roundings (to 18 digits, then by one digit to `digits`) stay within one
  // unit of the last digit kept, that is 10^(1-digits) of the value, plus the reading's own
  // rounding near the bottom of the range.
  const Real back = std::strtold(text.c_str(), nullptr);
  const Real magnitude = std::fabs(value);
  if (std::isinf(back)) {
    if (magnitude < std::numeric_limits<Real>::max() / 2) Violated("reads back finite");
    return;
  }
  const Real bound =
      magnitude * std::pow(10.0L, 1 - digits) + 4 * std::numeric_limits<Real>::denorm_min();
  if (!(std::fabs(back - value) <= bound)) Violated("reads back within a unit of its last digit");
}

// `exact` is the pattern's value built from its fields (a pseudo-denormal stays out of the
// comparisons).
// Significant digits without trailing zeros, and the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Trimmed(std::string digits, int pointAfter) {
  std::size_t first = digits.find_first_not_of('0');
  Decimal d;
  d.exponent = pointAfter - 1 - static_cast<int>(first);
  d.digits = digits.substr(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// From the number text: "ddd.ddd", ".000ddd", "ddd000" or "d.dddE+n".
Decimal OfText(const std::string& text) {
  std::string number = text.substr(1);
  int power = 0;
  if (std::size_t e = number.find('E'); e != std::string::npos) {
    power = std::atoi(number.c_str() + e + 1);
    number.erase(e);
  }
  std::size_t point = number.find('.');
  int pointAfter = static_cast<int>(point == std::string::npos ? number.size() : point);
  if (point != std::string::npos) number.erase(point, 1);
  Decimal d = Trimmed(number, pointAfter);
  d.exponent += power;
  return d;
}

// From the C library's "d.ddddddddddddddddde+n", exact and correctly rounded.
Decimal OfLibrary(Real magnitude) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
  std::string text(printed);
  std::size_t e = text.find('e');
  Decimal d = Trimmed(text.substr(0, 1) + text.substr(2, e - 2), 1);
  d.exponent += std::atoi(printed + e + 1);
  return d;
}

// mantissa * 2^binaryExponent is the pattern's magnitude (as FiniteValueOf builds it).
void CheckEighteenDigits(Real value, Real exact, uint64_t mantissa, int binaryExponent,
                         int boundLimbs) {
  if (exact == 0) return;
  const Decimal library = OfLibrary(std::fabs(exact));
  const Decimal ours = OfText(dipole::font::NumberText(value, 18));
  if (ours.digits != library.digits || ours.exponent != library.exponent) {
    Violated("18 digits as the C library rounds them");
  }
  // Narrow bounds mostly end on the exact integer, which far from 1 has thousands of
  // digits; within 2^+-1100 it stays short and the fuzzing fast.
  if (binaryExponent < -1100 || binaryExponent > 1100) return;
  const dipole::font::DecimalMantissa m =
      dipole::font::EighteenDigits(mantissa, binaryExponent, boundLimbs);
  std::string digits;
  for (uint8_t d : m.digits) digits += static_cast<char>('0' + d);
  const Decimal bounded = Trimmed(digits, 1);
  if (bounded.digits != library.digits || bounded.exponent + m.exponent != library.exponent) {
    Violated("18 digits as the C library rounds them, with bounds of any width");
  }
}

void CheckRounding(Real value, bool finite, Real exact, int decimals) {
  if (decimals < 0 || decimals > 18) {
    if (ErrorNumber([&] { dipole::font::RoundTo(value, decimals); }) != 5) {
      Violated("decimals out of range: error 5");
    }
    return;
  }
  const Real rounded = dipole::font::RoundTo(value, decimals);
  if (!finite) {
    if (std::memcmp(&rounded, &value, 10) != 0) Violated("a non-finite value comes back as is");
    return;
  }
  if (!std::isfinite(rounded)) Violated("a finite value rounds to a finite one");
  const Real unit = std::pow(10.0L, -decimals);
  const Real bound = unit / 2 * (1 + 1e-15L) + std::fabs(exact) * 0x1p-62L +
                     std::numeric_limits<Real>::denorm_min();
  if (!(std::fabs(rounded - exact) <= bound)) Violated("rounded within half a unit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t bytes[13] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  uint64_t mantissa = 0;
  uint16_t signExponent = 0;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  Real value = 0;
  std::memcpy(&value, bytes, 10);
  const int digits = static_cast<int8_t>(bytes[10]);
  const int decimals = static_cast<int8_t>(bytes[11]);
  const int boundLimbs = 1 + bytes[12] % 12;

  Real exact = 0;
  const bool finite = FiniteValueOf(mantissa, signExponent, exact);
  if (digits < 1 || digits > 18) {
    if (ErrorNumber([&] { dipole::font::NumberText(value, digits); }) != 5) {
      Violated("digits out of range: error 5");
    }
  } else if (!finite) {
    if (ErrorNumber([&] { dipole::font::NumberText(value, digits); }) != 6) {
      Violated("a value that is not finite: error 6");
    }
  } else {
    CheckText(dipole::font::NumberText(value, digits), exact, digits);
  }
  if (finite) {
    const int biased = signExponent & 0x7FFF;
    CheckEighteenDigits(value, exact, mantissa, (biased == 0 ? 1 : biased) - kExponentBias - 63,
                        boundLimbs);
  }
  CheckRounding(value, finite, exact, decimals);
  // What a scale number does: the rounding drawn with 16 digits.
  if (finite && decimals >= 0 && decimals <= 18) {
    const Real rounded = dipole::font::RoundTo(value, decimals);
    CheckText(dipole::font::NumberText(rounded, 16), rounded, 16);
  }
  return 0;
}
