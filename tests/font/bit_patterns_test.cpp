// Every 80-bit pattern, including the encodings the FPU rejects, against the number text,
// and the exact 18-digit conversion against the C library's correctly rounded one.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "font/decimal_mantissa.h"
#include "font/extended_bits.h"
#include "font/number_text.h"
#include "platform/runtime_error.h"

namespace dipole::font {
namespace {

Real FromBits(uint16_t signExponent, uint64_t mantissa) {
  Real value = 0;
  std::memcpy(&value, &mantissa, sizeof mantissa);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signExponent, sizeof signExponent);
  return value;
}

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

int ErrorOf(Real value) {
  try {
    NumberText(value, 16);
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

TEST(BitPatterns, EncodingsTheFpuRejectsAreError6) {
  EXPECT_EQ(ErrorOf(FromBits(0x3FFF, 0x4000000000000000)), 6);  // unnormal
  EXPECT_EQ(ErrorOf(FromBits(0x0001, 0)), 6);                   // pseudo-zero
  EXPECT_EQ(ErrorOf(FromBits(0xFFFF, 0)), 6);                   // pseudo-infinity
  EXPECT_EQ(ErrorOf(FromBits(0x7FFF, 0x4000000000000001)), 6);  // pseudo-NaN
  EXPECT_EQ(ErrorOf(FromBits(0x7FFE, 0x7FFFFFFFFFFFFFFF)), 6);  // largest unnormal
}

TEST(BitPatterns, PseudoDenormalReadsAsTheSmallestNormal) {
  // Exponent field 0 with the integer bit set: the FPU takes it for 2^-16382.
  EXPECT_EQ(NumberText(FromBits(0x0000, kIntegerBit), 16), " 3.362103143112094E-4932");
  EXPECT_EQ(NumberText(FromBits(0x8000, kIntegerBit | 1), 16), "-3.362103143112094E-4932");
}

TEST(BitPatterns, NegativeZeroAndSubnormalsHaveTheirSignCell) {
  EXPECT_EQ(NumberText(FromBits(0x8000, 0), 7), " 0");
  EXPECT_EQ(NumberText(FromBits(0x8000, 1), 1), "-4E-4951");
  EXPECT_EQ(NumberText(FromBits(0x0000, 2), 3), " 7.29E-4951");
}

TEST(BitPatterns, RandomPatternsGiveATextOrError6AndNeverFail) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    Real value = FromBits(static_cast<uint16_t>(random()), random());
    int digits = 1 + static_cast<int>(random() % 18);
    ExtendedFields parts;
    bool finite = DecodeFinite(value, parts);
    try {
      std::string text = NumberText(value, digits);
      ASSERT_TRUE(finite);
      ASSERT_LE(text.size(), static_cast<std::size_t>(digits + 8));
      ASSERT_EQ(text.find(' ', 1), std::string::npos) << text;
      ASSERT_NO_THROW(RoundTo(value, digits));
    } catch (const RunTimeError& error) {
      ASSERT_FALSE(finite);
      ASSERT_EQ(error.number(), 6);
    }
  }
}

// glibc prints with the exact value, nearest and ties to even in the default mode. Few
// leading limbs make the bounds disagree and so take the exact path; 3 limbs mostly settle
// on the bounds after truncating.
void ExpectSameAsLibrary(uint64_t mantissa, int binaryExponent, Real value) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.17Le", value);
  std::string digits(1, printed[0]);
  digits.append(printed + 2, 17);
  for (int boundLimbs : {1, 3, 12}) {
    DecimalMantissa ours = EighteenDigits(mantissa, binaryExponent, boundLimbs);
    std::string mine;
    for (uint8_t d : ours.digits) mine += static_cast<char>('0' + d);
    ASSERT_EQ(mine, digits) << printed << " with " << boundLimbs;
    ASSERT_EQ(ours.exponent, std::atoi(printed + 20)) << printed << " with " << boundLimbs;
  }
}

TEST(BitPatterns, EighteenDigitsAgreeWithTheLibraryOverTheWholeRange) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  std::mt19937_64 random(7);
  for (int i = 0; i < 1000; ++i) {
    uint16_t field = static_cast<uint16_t>(random() % 0x7FFF);
    uint64_t mantissa = random();
    if (field != 0) mantissa |= kIntegerBit;
    if (mantissa == 0) continue;
    ExtendedFields parts;
    ASSERT_TRUE(DecodeFinite(FromBits(field, mantissa), parts));
    ExpectSameAsLibrary(parts.mantissa, parts.exponent, FromBits(field, mantissa));
  }
}

TEST(BitPatterns, EighteenDigitsAgreeWithTheLibraryOnDecimalTies) {
  // m * 2^-k with few mantissa bits ends exactly in 5 at the 19th digit often.
  for (uint64_t m = 1; m < 4000; m += 2) {
    for (int k = -70; k <= 70; k += 7) {
      ExpectSameAsLibrary(m, k, std::ldexp(static_cast<Real>(m), k));
    }
  }
  for (uint64_t m = 1000000000000000005; m < 1000000000000000400; m += 10) {
    ExpectSameAsLibrary(m, 0, static_cast<Real>(m));
  }
}

}  // namespace
}  // namespace dipole::font
