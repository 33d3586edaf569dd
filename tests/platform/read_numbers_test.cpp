/*
 * Pins down how one typed line becomes a fixed count of numbers. ParseNumbers is tried on text
 * alone, through a table of lines and a few single tests, and ReadNumbers on an in-memory console
 * with its prompt and echo. The count asked for is the count returned: items that are missing or
 * come after the point where reading stopped are 0.
 */
#include "platform/read_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/memory_machine.h"
#include "support/test_names.h"

namespace dipole::platform {
namespace {

struct ReadingCase {
  std::string line;
  std::vector<Real> expected;  // three values asked for
};

class ReadingRule : public ::testing::TestWithParam<ReadingCase> {};

// The size is asserted first because the loop indexes three values. They are compared exactly,
// without a tolerance.
TEST_P(ReadingRule, YieldsTheNumbersOfTheLine) {
  const auto& c = GetParam();
  auto values = ParseNumbers(c.line, 3);
  ASSERT_EQ(values.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(values[i], c.expected[i]) << "item " << i + 1;
}

// A 1 and 299 zeros, so 300 digits with the value 1e299: a long item must be neither cut nor
// refused.
const std::string k300Digits = "1" + std::string(299, '0');

// Blanks or a sign can separate items as a comma does: "1-2" gives 1 and -2. D works as an
// exponent letter like E, so "2d2" is 200. An exponent counts only with digits: "1e+" is 1, while
// "1e+2x" is 100 before the x stops the reading. Surplus items, as in "4,5,6,7", are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRule,
    ::testing::Values(ReadingCase{"3,9", {3, 9, 0}}, ReadingCase{"", {0, 0, 0}},
                      ReadingCase{"abc", {0, 0, 0}},
                      ReadingCase{"1,,2", {1, 0, 0}},  // the second comma cannot begin a number
                      ReadingCase{"  2.5e1 , 3", {25, 3, 0}}, ReadingCase{"1 2", {1, 2, 0}},
                      ReadingCase{"-.5", {-0.5L, 0, 0}}, ReadingCase{"+7.,8", {7, 8, 0}},
                      ReadingCase{"1e",
                                  {1, 0, 0}},  // "1" is the number; 'e' then stops the reading
                      ReadingCase{"1e+", {1, 0, 0}}, ReadingCase{"1e+2x", {100, 0, 0}},
                      ReadingCase{"2d2,1D-1", {200, 0.1L, 0}}, ReadingCase{"+", {0, 0, 0}},
                      ReadingCase{".", {0, 0, 0}}, ReadingCase{"-", {0, 0, 0}},
                      ReadingCase{"1,abc,3", {1, 0, 0}}, ReadingCase{"4,5,6,7", {4, 5, 6}},
                      ReadingCase{"\t8\t,\t9", {8, 9, 0}}, ReadingCase{"1-2", {1, -2, 0}},
                      ReadingCase{"nan", {0, 0, 0}}, ReadingCase{"inf", {0, 0, 0}},
                      ReadingCase{"0x10", {0, 0, 0}},  // "0" is the number, 'x' stops the reading
                      ReadingCase{k300Digits + ",2", {1e299L, 2, 0}}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index, testCase.param.line);
    });

TEST(ReadingRuleTest, OverflowReadsAsAnInfinityOfItsSign) {
  // Both exponents lie outside even the x87 extended range, which ends near 1e4932 and, at the
  // small end, near 1e-4951.
  auto values = ParseNumbers("1e5000,-1e5000,1e-5000", 3);
  EXPECT_TRUE(std::isinf(values[0]) && values[0] > 0);
  EXPECT_TRUE(std::isinf(values[1]) && values[1] < 0);
  EXPECT_EQ(values[2], 0);
}

TEST(ReadingRuleTest, ParsesInExtendedPrecision) {
  // 0.1 has a different nearest value in long double than in double.
  EXPECT_EQ(ParseNumbers("0.1", 1)[0], 0.1L);
  // The cast rounds 0.1 to double first and then widens it, so equality here would mean the digits
  // had passed through a double.
  EXPECT_NE(ParseNumbers("0.1", 1)[0], static_cast<Real>(0.1));
  // The last digit adds 1e-19, about one step above 1 in extended precision; a double would round
  // it away to exactly 1.
  EXPECT_EQ(ParseNumbers("1.0000000000000000001", 1)[0], 1.0000000000000000001L);
}

TEST(ReadingRuleTest, ALongLineOfManyItemsIsRead) {
  std::string line;
  // The line ends in a comma after 99, which must not disturb the hundredth item.
  for (int i = 0; i < 100; ++i) line += std::to_string(i) + ",";
  auto values = ParseNumbers(line, 100);
  ASSERT_EQ(values.size(), 100u);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[99], 99);
}

TEST(ReadNumbersTest, PromptsAtTheCursorAndReadsOneLine) {
  MemoryMachine m;
  m.input.Line("1.5, 2");
  m.console.MoveCursor(10, 1);
  auto values = ReadNumbers(m.console, 2);
  EXPECT_EQ(values, (std::vector<Real>{1.5L, 2}));
  // The prompt takes two columns and the echoed line six, which makes the eight compared here.
  EXPECT_EQ(m.console.Row(10).substr(0, 8), "? 1.5, 2");
  EXPECT_EQ(m.console.cursor_row(), 11);
  EXPECT_EQ(m.console.cursor_column(), 1);
}

}  // namespace
}  // namespace dipole::platform
