// The line primitive: rounding of the endpoints, Bresenham's pixels from the fixed starting
// end, the style's phase, clipping and the 16-bit range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/runtime_error.h"

namespace dipole::platform {
namespace {

// Rows of '#' (lit) and '.' (dark), top row first.
std::vector<std::string> Picture(const Framebuffer& frame) {
  std::vector<std::string> rows;
  for (int y = 0; y < frame.height(); ++y) {
    std::string row;
    for (int x = 0; x < frame.width(); ++x) row += frame.Lit(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct SegmentCase {
  const char* name;
  Real x1, y1, x2, y2;
  uint16_t style;
  std::vector<std::string> picture;  // also gives the frame's size
};

class SegmentPicture : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentPicture, LightsExactlyTheExpectedPixels) {
  const SegmentCase& c = GetParam();
  Framebuffer frame(static_cast<int16_t>(c.picture[0].size()),
                    static_cast<int16_t>(c.picture.size()));
  DrawSegment(frame, c.x1, c.y1, c.x2, c.y2, c.style);
  EXPECT_EQ(Picture(frame), c.picture);
}

const SegmentCase kSegmentCases[] = {
    {"SolidHorizontal", 1, 1, 6, 1, 0xFFFF, {"........", ".######.", "........"}},
    {"EveryOther", 0, 0, 19, 0, 0xAAAA, {"#.#.#.#.#.#.#.#.#.#."}},
    {"OneInFour", 0, 0, 19, 0, 0x1111, {"...#...#...#...#...#"}},
    {"TwoOnTwoOff", 0, 0, 19, 0, 0xCCCC, {"##..##..##..##..##.."}},
    // The style starts at the smaller x even when that end is named second.
    {"TwoOnTwoOffFromSmallerX", 18, 0, 0, 0, 0xCCCC, {"##..##..##..##..##.."}},
    {"OneInFourFromSmallerX", 17, 0, 1, 0, 0x1111, {"....#...#...#...#..."}},
    // The pattern is 16 pixels long: pixel 16 is bit 15 again.
    {"PatternRepeatsAfterSixteen", 0, 0, 19, 0, 0x8001, {"#..............##..."}},
    // Halves go to the even neighbour: 2.5 -> 2, 5.5 -> 6, 0.5 -> 0, 1.5 -> 2.
    {"HalvesToEven", 2.5L, 1.5L, 5.5L, 1.5L, 0xFFFF, {"........", "........", "..#####."}},
    {"HalfBelowEvenGoesDown", 0.5L, 0.5L, 3.5L, 0.5L, 0xFFFF, {"#####...", "........"}},
    {"NearestNotTruncated", 0.6L, 0.4L, 2.4L, 0.6L, 0xFFFF, {".#......", "..#.....", "........"}},
    {"ZeroLength", 3, 2, 3, 2, 0xFFFF, {"......", "......", "...#..", "......"}},
    {"ZeroLengthRoundsToOnePixel", 2.6L, 1.4L, 3.4L, 0.6L, 0xFFFF, {"......", "...#..", "......"}},
    {"ZeroLengthTakesBitFifteen", 3, 2, 3, 2, 0x7FFF, {"......", "......", "......", "......"}},
    // A vertical segment's style runs from its second point.
    {"VerticalFromSecondPoint", 1, 0, 1, 4, 0xCCCC, {".#.", "...", "...", ".#.", ".#."}},
    {"VerticalFromSecondPointUp", 1, 4, 1, 0, 0xCCCC, {".#.", ".#.", "...", "...", ".#."}},
    {"Shallow", 0, 0, 7, 3, 0xFFFF, {"##......", "..##....", "....##..", "......##"}},
    {"ShallowUpwards", 0, 3, 7, 0, 0xFFFF, {"......##", "....##..", "..##....", "##......"}},
    {"Steep", 0, 0, 3, 7, 0xFFFF, {"#...", "#...", ".#..", ".#..", "..#.", "..#.", "...#", "...#"}},
    {"SteepUpwards",
     3,
     0,
     0,
     7,
     0xFFFF,
     {"...#", "...#", "..#.", "..#.", ".#..", ".#..", "#...", "#..."}},
    {"Diagonal", 0, 0, 3, 3, 0xFFFF, {"#...", ".#..", "..#.", "...#"}},
    // Exactly midway between two pixels the minor coordinate stays where it was, counted
    // from the smaller-x end whichever end is named first.
    {"MidwayKeepsMinor", 0, 0, 2, 1, 0xFFFF, {"##.", "..#"}},
    {"MidwayKeepsMinorReversed", 2, 1, 0, 0, 0xFFFF, {"##.", "..#"}},
    {"MidwayUpwardsFromSmallerX", 2, 0, 0, 1, 0xFFFF, {"..#", "##."}},
    {"MidwaySteep", 0, 0, 1, 2, 0xFFFF, {"#.", "#.", ".#"}},
    {"StyledDiagonalFromSmallerX",
     4,
     0,
     0,
     4,
     0xCCCC,
     {"....#", ".....", ".....", ".#...", "#...."}},
};

INSTANTIATE_TEST_SUITE_P(Segments, SegmentPicture, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Bresenham's pixel at major step i lies within half a pixel of the true line, and on an
// exact half it keeps the minor coordinate nearer the start: offset ceil(i*dm/dM - 1/2).
TEST(DrawSegment, SolidPixelsFollowTheTrueLineInEveryOctant) {
  const int c = 12;
  for (int dx = -c; dx <= c; ++dx) {
    for (int dy = -c; dy <= c; ++dy) {
      Framebuffer frame(2 * c + 1, 2 * c + 1);
      DrawSegment(frame, c, c, c + dx, c + dy, 0xFFFF);
      // The traced start: the smaller-x end, or the second point when vertical.
      int sx = c, sy = c, ex = c + dx, ey = c + dy;
      if (dx <= 0) std::swap(sx, ex), std::swap(sy, ey);
      int adx = std::abs(ex - sx), ady = std::abs(ey - sy);
      bool xMajor = adx >= ady;
      int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
      int stepX = ex >= sx ? 1 : -1, stepY = ey >= sy ? 1 : -1;
      Framebuffer expected(2 * c + 1, 2 * c + 1);
      for (int i = 0; i <= major; ++i) {
        int offset = major == 0 ? 0 : (2 * i * minor + major - 1) / (2 * major);
        int x = sx + stepX * (xMajor ? i : offset);
        int y = sy + stepY * (xMajor ? offset : i);
        expected.Light(x, y);
      }
      ASSERT_EQ(Picture(frame), Picture(expected)) << "dx " << dx << " dy " << dy;
    }
  }
}

TEST(DrawSegment, SolidPixelsDoNotDependOnWhichEndIsNamedFirst) {
  const Real ends[][4] = {{0.5L, 7.5L, 30.5L, 2.5L},
                          {3, 1, 17, 29},
                          {29, 3, 2, 11},
                          {5.5L, 0, 5.5L, 31},
                          {1.49L, 2.51L, 28.5L, 19.5L}};
  for (const auto& e : ends) {
    Framebuffer forward(32, 32), backward(32, 32);
    DrawSegment(forward, e[0], e[1], e[2], e[3], 0xFFFF);
    DrawSegment(backward, e[2], e[3], e[0], e[1], 0xFFFF);
    EXPECT_EQ(Picture(forward), Picture(backward)) << e[0] << "," << e[1];
  }
}

TEST(DrawSegment, LeavesPixelsOfZeroStyleBitsAsTheyWere) {
  Framebuffer frame(8, 1);
  DrawSegment(frame, 0, 0, 7, 0, 0xFFFF);
  DrawSegment(frame, 0, 0, 7, 0, 0x0000);
  DrawSegment(frame, 0, 0, 7, 0, 0x5555);
  EXPECT_EQ(Picture(frame), std::vector<std::string>{"########"});
}

TEST(DrawSegment, RestartsTheStyleAtEverySegment) {
  Framebuffer frame(9, 1);
  DrawSegment(frame, 0, 0, 2, 0, 0xCCCC);
  DrawSegment(frame, 3, 0, 8, 0, 0xCCCC);
  EXPECT_EQ(Picture(frame), std::vector<std::string>{"##.##..##"});
}

// Clipping keeps the visible pixels of the whole segment and the style's phase: the small
// screen shows the same window of a screen big enough to hold the segment.
struct ClipCase {
  const char* name;
  Real x1, y1, x2, y2;
  uint16_t style;
  std::vector<std::string> picture;  // 10 x 6 screen
};

class ClippedSegment : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedSegment, ShowsTheVisiblePartWithItsPhase) {
  const ClipCase& c = GetParam();
  Framebuffer screen(10, 6);
  DrawSegment(screen, c.x1, c.y1, c.x2, c.y2, c.style);
  EXPECT_EQ(Picture(screen), c.picture);

  const int shift = 40;
  Framebuffer big(10 + 2 * shift, 6 + 2 * shift);
  DrawSegment(big, c.x1 + shift, c.y1 + shift, c.x2 + shift, c.y2 + shift, c.style);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(screen.Lit(x, y), big.Lit(x + shift, y + shift)) << x << "," << y;
}

const ClipCase kClipCases[] = {
    {"LeftEdge",
     -3,
     2,
     6,
     2,
     0xCCCC,
     {"..........", "..........", ".##..##...", "..........", "..........", ".........."}},
    {"RightEdge",
     4,
     1,
     13,
     1,
     0xCCCC,
     {"..........", "....##..##", "..........", "..........", "..........", ".........."}},
    {"TopEdge",  // vertical, traced from its second point above the screen
     3,
     3,
     3,
     -4,
     0xCCCC,
     {"...#......", "...#......", "..........", "..........", "..........", ".........."}},
    {"BottomEdge",  // vertical, traced from its second point below the screen
     7,
     2,
     7,
     9,
     0xCCCC,
     {"..........", "..........", "..........", "..........", ".......#..", ".......#.."}},
    {"AcrossTheCorner",
     -1,
     4,
     4,
     -1,
     0xAAAA,
     {"...#......", "..........", ".#........", "..........", "..........", ".........."}},
    {"SteepThroughTopAndBottom",
     1,
     -5,
     4,
     12,
     0xFFFF,
     {"..#.......", "..#.......", "..#.......", "..#.......", "...#......", "...#......"}},
    {"EntirelyOutside",
     -9,
     -1,
     20,
     -3,
     0xFFFF,
     {"..........", "..........", "..........", "..........", "..........", ".........."}},
};

INSTANTIATE_TEST_SUITE_P(Clipping, ClippedSegment, ::testing::ValuesIn(kClipCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DrawSegment, ACoordinateOutsideTheSixteenBitRangeIsOverflowAndDrawsNothing) {
  const Real big = 40000;
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real ends[][4] = {{big, 0, 1, 1},  {0, big, 1, 1},      {0, 0, big, 1},
                          {0, 0, 1, -big}, {32767.5L, 0, 0, 0}, {0, -32768.6L, 0, 0},
                          {nan, 0, 1, 1},  {0, 0, 1, nan}};
  for (const auto& e : ends) {
    Framebuffer frame(4, 4);
    try {
      DrawSegment(frame, e[0], e[1], e[2], e[3], 0xFFFF);
      ADD_FAILURE() << "no error for " << e[0] << "," << e[1] << "," << e[2] << "," << e[3];
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), RunTimeError::kOverflow);
    }
    EXPECT_EQ(Picture(frame), Picture(Framebuffer(4, 4)));
  }
}

TEST(DrawSegment, TheWholeSixteenBitRangeIsDrawable) {
  Framebuffer frame(4, 4);
  // -32768.5 rounds to the even -32768, inside the range.
  DrawSegment(frame, -32768.5L, -32768, 32767, 32767, 0xFFFF);
  EXPECT_EQ(Picture(frame), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

}  // namespace
}  // namespace dipole::platform
