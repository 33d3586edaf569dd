#include "font/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime_error.h"
#include "support/test_names.h"

namespace dipole::font {
namespace {

struct TextCase {
  Real value;
  int digits;
  std::string text;
};

class NumberTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTable, GivesSignCellAndShortestText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(NumberText(c.value, c.digits), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NumberTextTable,
    ::testing::Values(
        TextCase{0, 16, " 0"}, TextCase{-0.0L, 16, " 0"}, TextCase{1000, 16, " 1000"},
        TextCase{12.5L, 16, " 12.5"}, TextCase{-3.25L, 16, "-3.25"}, TextCase{0.5L, 16, " .5"},
        TextCase{0.05L, 16, " .05"}, TextCase{-0.125L, 16, "-.125"},
        TextCase{1e15L, 16, " 1000000000000000"}, TextCase{1e16L, 16, " 1E+16"},
        TextCase{1.5e20L, 16, " 1.5E+20"}, TextCase{1e-16L, 16, " .0000000000000001"},
        TextCase{1e-17L, 16, " 1E-17"}, TextCase{1.5e-20L, 16, " 1.5E-20"},
        TextCase{123456789012345678.0L, 16, " 1.234567890123457E+17"},
        TextCase{1.0L / 3, 16, " .3333333333333333"}, TextCase{2.0L / 3, 16, " .6666666666666667"},
        TextCase{1.0L / 3, 7, " .3333333"}, TextCase{12345678, 7, " 1.234568E+7"},
        TextCase{1.0L / 3, 5, " .33333"}, TextCase{7.0L / 3, 3, " 2.33"},
        // The carry out of d1 adds a digit in front of the point.
        TextCase{9.9999999999999999L, 16, " 10"}, TextCase{-999.96L, 4, "-1000"},
        TextCase{99999.5L, 5, " 1E+5"},
        // The second rounding looks at d(N+1) only: half up on the digit.
        TextCase{2.5L, 1, " 3"}, TextCase{0.25L, 1, " .3"}, TextCase{-2.5L, 1, "-3"},
        TextCase{0.0444L, 1, " 4E-2"}, TextCase{0.449L, 1, " .4"},
        // Positional up to N digits either side of the point, exponent form beyond.
        TextCase{123456789012345678.0L, 18, " 123456789012345678"}, TextCase{100, 3, " 100"},
        TextCase{100, 2, " 1E+2"}, TextCase{0.01L, 2, " .01"}, TextCase{0.001L, 2, " 1E-3"},
        TextCase{0.012L, 3, " .012"}, TextCase{0.012L, 2, " 1.2E-2"},
        TextCase{1.25e-3L, 2, " 1.3E-3"}, TextCase{-1.5e300L, 16, "-1.5E+300"},
        // The extremes of the range: four-digit exponents.
        TextCase{LDBL_MAX, 16, " 1.189731495357232E+4932"},
        TextCase{-LDBL_MAX, 18, "-1.18973149535723177E+4932"},
        TextCase{LDBL_MIN, 16, " 3.362103143112094E-4932"},
        TextCase{LDBL_TRUE_MIN, 16, " 3.645199531882475E-4951"},
        TextCase{LDBL_TRUE_MIN, 1, " 4E-4951"}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index,
                                       dipole::testing::NumberName(testCase.param.value) + " " +
                                           std::to_string(testCase.param.digits) + " digits");
    });

// Integers below 2^64 are exact, so these put a tie (or its absence) at the 19th digit.
INSTANTIATE_TEST_SUITE_P(
    FirstRoundingToEighteenDigits, NumberTextTable,
    ::testing::Values(TextCase{1000000000000000005.0L, 18, " 1E+18"},  // tie, even neighbour below
                      TextCase{1000000000000000015.0L, 18,
                               " 1.00000000000000002E+18"},  // tie, odd: up
                      TextCase{1000000000000000006.0L, 18, " 1.00000000000000001E+18"},
                      TextCase{9999999999999999995.0L, 18, " 1E+19"},  // reaches 10^18: e raised
                      TextCase{9999999999999999994.0L, 18, " 9.99999999999999999E+18"},
                      // Rounding twice: ...99|9 makes ...50 at 18 digits, and then the 5 rounds up.
                      TextCase{1499999999999999999.0L, 1, " 2E+18"},
                      TextCase{1499999999999999999.0L, 2, " 1.5E+18"},
                      TextCase{1499999999999999994.0L, 1, " 1E+18"}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index,
                                       dipole::testing::NumberName(testCase.param.value) + " " +
                                           std::to_string(testCase.param.digits) + " digits");
    });

TEST(NumberText, CountOfDigitsOutsideOneToEighteenIsError5) {
  for (int digits : {0, -1, 19, 100, std::numeric_limits<int>::min()}) {
    try {
      NumberText(1, digits);
      ADD_FAILURE() << "no error for " << digits << " digits";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 5) << digits;
    }
  }
}

TEST(NumberText, ValueThatIsNotFiniteIsError6) {
  const Real inf = std::numeric_limits<Real>::infinity();
  for (Real value : {inf, -inf, std::numeric_limits<Real>::quiet_NaN(),
                     std::numeric_limits<Real>::signaling_NaN()}) {
    try {
      NumberText(value, 16);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 6);
    }
  }
}

TEST(NumberText, EveryCountOfDigitsKeepsWithinNPlusEightCharacters) {
  for (int digits = 1; digits <= 18; ++digits) {
    for (Real value : {-LDBL_MAX, -LDBL_TRUE_MIN, 1.0L / 3, -2.0L / 7 * 1e-4000L}) {
      std::string text = NumberText(value, digits);
      EXPECT_LE(text.size(), static_cast<std::size_t>(digits + 8)) << text;
      EXPECT_EQ(text[0], value < 0 ? '-' : ' ');
      EXPECT_EQ(text.find(' ', 1), std::string::npos) << text;
    }
  }
}

struct RoundCase {
  Real value;
  int decimals;
  Real rounded;
};

class RoundToTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToTable, RoundsHalfToEvenOnTheScaledValue) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(RoundTo(c.value, c.decimals), c.rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RoundToTable,
    ::testing::Values(RoundCase{2.5L, 0, 2}, RoundCase{3.5L, 0, 4}, RoundCase{0.125L, 2, 0.12L},
                      RoundCase{-2.5L, 0, -2}, RoundCase{-0.25L, 1, -0.2L},
                      RoundCase{1234.5678L, 2, 1234.57L}, RoundCase{3, 4, 3}, RoundCase{0.5L, 0, 0},
                      RoundCase{1.5L, 0, 2}, RoundCase{-3.5L, 0, -4}, RoundCase{2.4999999L, 0, 2},
                      RoundCase{1e-17L, 18, 1e-17L}, RoundCase{4e-19L, 18, 0},
                      RoundCase{1e20L, 0, 1e20L},
                      // The scaled value would overflow; the value is whole already.
                      RoundCase{LDBL_MAX, 18, LDBL_MAX}, RoundCase{-LDBL_MAX, 1, -LDBL_MAX}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index,
                                       dipole::testing::NumberName(testCase.param.value) + " d" +
                                           std::to_string(testCase.param.decimals));
    });

TEST(RoundTo, DecimalsOutsideZeroToEighteenIsError5) {
  for (int decimals : {-1, 19, 32767, std::numeric_limits<int>::min()}) {
    try {
      RoundTo(1, decimals);
      ADD_FAILURE() << "no error for " << decimals << " decimals";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 5) << decimals;
    }
  }
}

TEST(RoundTo, LeavesAValueThatIsNotFiniteForTheTextToRefuse) {
  const Real inf = std::numeric_limits<Real>::infinity();
  EXPECT_EQ(RoundTo(inf, 2), inf);
  EXPECT_EQ(RoundTo(-inf, 0), -inf);
  EXPECT_TRUE(std::isnan(RoundTo(std::numeric_limits<Real>::quiet_NaN(), 3)));
}

}  // namespace
}  // namespace dipole::font
