// The 18-digit conversion at the ends of the extended range, where the bounds are built by
// squaring powers of 2 and 5 up to the 16383rd and 16445th, against the C library's exact,
// correctly rounded printing (default rounding mode: nearest, ties to even).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "font/decimal_mantissa.h"
#include "font/extended_bits.h"
#include "platform/real.h"

namespace dipole::font {
namespace {

struct Printed {
  std::string digits;
  int exponent;
};

Printed Library(Real value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", value);
  return {std::string(1, text[0]) + std::string(text + 2, 17), std::atoi(text + 20)};
}

std::string DigitsOf(const DecimalMantissa& m) {
  std::string text;
  for (uint8_t d : m.digits) text += static_cast<char>('0' + d);
  return text;
}

const Real kEnds[] = {
    std::numeric_limits<Real>::max(),
    std::nextafter(std::numeric_limits<Real>::max(), Real(0)),
    0x1p16383L,
    1e4932L,
    1.1e4932L,
    5e4931L,
    0x1.5555555555555554p16000L,
    std::numeric_limits<Real>::min(),
    std::numeric_limits<Real>::denorm_min(),
    3 * std::numeric_limits<Real>::denorm_min(),
    std::nextafter(std::numeric_limits<Real>::min(), Real(0)),  // largest subnormal
    1e-4940L,
    0x1.abcdef0123456789p-16300L,
    0x1p-256L,  // where squaring takes over from the chunks
    0x1p255L,
    0x1p256L,
};

TEST(RangeEnds, EighteenDigitsAgreeWithTheLibraryForEveryBoundWidth) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (Real value : kEnds) {
    ExtendedFields parts;
    ASSERT_TRUE(DecodeFinite(value, parts));
    const Printed expected = Library(value);
    for (int boundLimbs = 1; boundLimbs <= 12; ++boundLimbs) {
      DecimalMantissa ours = EighteenDigits(parts.mantissa, parts.exponent, boundLimbs);
      EXPECT_EQ(DigitsOf(ours), expected.digits) << static_cast<double>(value) << " " << boundLimbs;
      EXPECT_EQ(ours.exponent, expected.exponent)
          << static_cast<double>(value) << " " << boundLimbs;
    }
  }
}

}  // namespace
}  // namespace dipole::font
