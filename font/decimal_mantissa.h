// Exact decimal conversion of a binary value to 18 significant digits.
#pragma once

#include <array>
#include <cstdint>

namespace dipole::font {

// M = d1 d2 ... d18 with 10^17 <= M < 10^18 and value = M * 10^(exponent - 17).
struct DecimalMantissa {
  std::array<uint8_t, 18> digits{};
  int exponent = 0;  // e: the largest integer with 10^e <= value, after rounding
};

// mantissa * 2^binaryExponent (mantissa > 0) rounded to 18 significant decimal digits,
// nearest with ties to even, computed exactly whatever the FPU rounding mode. A rounding
// that reaches 10^18 gives 10^17 with the exponent raised by one. `boundLimbs` (groups of
// nine leading digits carried before the exact fallback) only changes the speed.
DecimalMantissa EighteenDigits(uint64_t mantissa, int binaryExponent, int boundLimbs = 12);

}  // namespace dipole::font
