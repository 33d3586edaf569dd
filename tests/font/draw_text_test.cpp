// Cell placement of DrawText and DrawNumber. A text must make the same calls as its
// glyphs drawn one by one at the expected cell origins.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "font/stroke.h"
#include "platform/runtime_error.h"
#include "recording_graphics.h"
#include "support/test_names.h"

namespace dipole::font {
namespace {

using testing::LineCall;
using testing::RecordingGraphics;

// A glyph and the pixel column of its cell origin. Strokes may lie left of that column, as the
// crossbar of "f" does.
struct Cell {
  char character;
  int16_t x;
};

// One recorder serves all the cells, so the result also fixes the order of the glyphs. The origins
// come from the test's own table and not from DrawText, which keeps the expectation independent of
// the layout code.
std::vector<LineCall> GlyphCalls(const std::vector<Cell>& cells, int16_t y, Real size) {
  RecordingGraphics graphics;
  for (const Cell& cell : cells) DrawGlyph(graphics, cell.character, cell.x, y, size);
  return graphics.calls;
}

// Coordinates are compared exactly, without a tolerance, because both sides come from DrawGlyph
// with the same size and should start from the same whole-pixel origin. The count is checked first
// so that the indexing stays in range.
void ExpectSameCalls(const std::vector<LineCall>& actual, const std::vector<LineCall>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].lineTo, expected[i].lineTo) << "call " << i;
    EXPECT_EQ(actual[i].x1, expected[i].x1) << "call " << i;
    EXPECT_EQ(actual[i].y1, expected[i].y1) << "call " << i;
    EXPECT_EQ(actual[i].x2, expected[i].x2) << "call " << i;
    EXPECT_EQ(actual[i].y2, expected[i].y2) << "call " << i;
  }
}

// The span starts at `left` and is `width` pixels wide. `cells` leaves out blanks and characters
// without a glyph, though they still take up room in the layout.
struct TextCase {
  std::string text;
  int16_t left;
  int16_t width;
  Real size;
  std::vector<Cell> cells;  // the glyphs drawn and their cell origins
};

class DrawTextCells : public ::testing::TestWithParam<TextCase> {};

TEST_P(DrawTextCells, CentresTheCellsInTheSpan) {
  const TextCase& c = GetParam();
  RecordingGraphics graphics;
  DrawText(graphics, c.text, c.left, 100, c.size, c.width);
  ExpectSameCalls(graphics.calls, GlyphCalls(c.cells, 100, c.size));
  EXPECT_EQ(graphics.boxes, 0);
}

// A cell is 8 * size pixels wide, and the first origin is left + (width - 8 * size * length) / 2.
// For the ten letters that is 100 + (40 - 80) / 2 = 80, left of the span. The texts without any
// glyph expect no calls at all.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DrawTextCells,
    ::testing::Values(
        TextCase{"", 0, 640, 1, {}}, TextCase{"   ", 0, 640, 1, {}},
        TextCase{"%&* ", 0, 640, 1.25L, {}},
        // W = 30, X0 = 305.
        TextCase{"abc", 0, 640, 1.25L, {{'a', 305}, {'b', 315}, {'c', 325}}},
        TextCase{"ABC", 0, 640, 1.25L, {{'A', 305}, {'B', 315}, {'C', 325}}},
        // Offsets 0, 9.6, 19.2, 28.8, 38.4 rounded with X0 added: the pitch alternates.
        TextCase{
            "12345", 0, 648, 1.2L, {{'1', 300}, {'2', 310}, {'3', 319}, {'4', 329}, {'5', 338}}},
        // (641 - 40) / 2 = 300.5 goes to the even 300; (1 - 8) / 2 = -3.5 to -4.
        TextCase{"HELLO", 0, 641, 1, {{'H', 300}, {'E', 308}, {'L', 316}, {'L', 324}, {'O', 332}}},
        TextCase{"x", 0, 1, 1, {{'x', -4}}},
        // A blank keeps its cell, and the width counts it.
        TextCase{"Y: ", 0, 24, 1, {{'Y', 0}, {':', 8}}},
        TextCase{"a b", 10, 30, 1.25L, {{'a', 10}, {'b', 30}}},
        // Wider than the span: still centred, running past both ends.
        TextCase{"ABCDEFGHIJ",
                 100,
                 40,
                 1,
                 {{'A', 80},
                  {'B', 88},
                  {'C', 96},
                  {'D', 104},
                  {'E', 112},
                  {'F', 120},
                  {'G', 128},
                  {'H', 136},
                  {'I', 144},
                  {'J', 152}}}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index,
                                       testCase.param.text + " size " +
                                           dipole::testing::NumberName(testCase.param.size) + " w" +
                                           std::to_string(testCase.param.width));
    });

// `cells` begins with the sign cell, which is blank for a value that is not negative. A blank
// inside, as in " 1E 20", stands for the missing plus sign of the exponent.
struct NumberCase {
  Real value;
  int16_t decimals;
  std::string cells;  // what each cell from `left` shows; a blank is an empty cell
};

class DrawNumberCells : public ::testing::TestWithParam<NumberCase> {};

// At size 1.25 the cells from `left` = 200 start every 10 pixels.
TEST_P(DrawNumberCells, DrawsTheRoundedTextLeftAligned) {
  const NumberCase& c = GetParam();
  std::vector<Cell> cells;
  for (std::size_t j = 0; j < c.cells.size(); ++j) {
    // Blanks are skipped but still advance `j`, so in " .12" the point lands at 210 and the digits
    // at 220 and 230. The cast is needed because braces do not allow narrowing to int16_t.
    if (c.cells[j] != ' ') cells.push_back({c.cells[j], static_cast<int16_t>(200 + 10 * j)});
  }
  RecordingGraphics graphics;
  DrawNumber(graphics, c.value, c.decimals, 200, 50, 1.25L);
  ExpectSameCalls(graphics.calls, GlyphCalls(cells, 50, 1.25L));
}

// Exact ties go to the even digit: 2.5 gives 2, 3.5 gives 4 and 0.125 gives .12. The zero before
// the point and trailing zeros are dropped, so 3 with four decimals is just 3.
INSTANTIATE_TEST_SUITE_P(
    Values, DrawNumberCells,
    ::testing::Values(NumberCase{0, 2, " 0"}, NumberCase{2.5L, 0, " 2"}, NumberCase{3.5L, 0, " 4"},
                      NumberCase{-0.25L, 1, "-.2"}, NumberCase{0.125L, 2, " .12"},
                      NumberCase{1234.5678L, 2, " 1234.57"}, NumberCase{3, 4, " 3"},
                      NumberCase{1e20L, 0, " 1E 20"}, NumberCase{1e-17L, 18, " 1E-17"},
                      // At most `decimals` characters after the point, never more.
                      NumberCase{1.0L / 3, 3, " .333"}, NumberCase{-2.0L / 3, 2, "-.67"},
                      NumberCase{1.0L / 3, 0, " 0"}, NumberCase{12.5L, 18, " 12.5"},
                      // An exponent form with a point is drawn whole, exponent included.
                      NumberCase{1.5e20L, 0, " 1.5E 20"}, NumberCase{-1.25e17L, 1, "-1.25E 17"}),
    [](const auto& testCase) {
      // The number of decimals is part of the name because one third appears twice, with 3 and
      // with 0.
      return dipole::testing::CaseName(testCase.index,
                                       dipole::testing::NumberName(testCase.param.value) + " d" +
                                           std::to_string(testCase.param.decimals));
    });

// Cells at 200 + 8 (j - 1) * 1.2: 200, 209.6, 219.2 -> 200, 210, 219.
TEST(DrawNumber, RoundsEachCellOriginAfresh) {
  // The fourth cell is at 228.8, which rounds to 229. Adding a pitch already rounded to 10 would
  // give 220 and 230 for the last two cells.
  RecordingGraphics graphics;
  DrawNumber(graphics, -0.25L, 2, 200, 50, 1.2L);
  ExpectSameCalls(graphics.calls,
                  GlyphCalls({{'-', 200}, {'.', 210}, {'2', 219}, {'5', 229}}, 50, 1.2L));
}

TEST(DrawNumber, DecimalsOutsideZeroToEighteenIsError5BeforeDrawing) {
  // 19 and -1 lie just outside the range, whose ends 0 and 18 are accepted in the table above. The
  // other two are the limits of int16_t.
  for (int16_t decimals : {int16_t{19}, int16_t{-1}, int16_t{-32768}, int16_t{32767}}) {
    RecordingGraphics graphics;
    try {
      DrawNumber(graphics, 1.5L, decimals, 0, 0, 1);
      // Reached only if DrawNumber returns normally, so a missing error cannot pass unnoticed.
      ADD_FAILURE() << "no error for " << decimals;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 5);
    }
    // The recorder is new for each value, and an empty list shows that the error came before the
    // first stroke.
    EXPECT_TRUE(graphics.calls.empty());
  }
}

TEST(DrawNumber, ValueThatIsNotFiniteIsError6BeforeDrawing) {
  RecordingGraphics graphics;
  try {
    // The 2 decimals are within range, so error 5 cannot take the place of the expected error 6.
    DrawNumber(graphics, std::numeric_limits<Real>::infinity(), 2, 0, 0, 1);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 6);
  }
  EXPECT_TRUE(graphics.calls.empty());
}

}  // namespace
}  // namespace dipole::font
