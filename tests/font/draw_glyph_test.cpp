// Stroke order and screen positions of DrawGlyph, on a screen that records its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/stroke.h"
#include "recording_graphics.h"

namespace dipole::font {
namespace {

using testing::LineCall;
using testing::RecordingGraphics;

std::vector<LineCall> Calls(char c, int16_t x, int16_t y, Real size) {
  RecordingGraphics graphics;
  DrawGlyph(graphics, c, x, y, size);
  return graphics.calls;
}

void ExpectCalls(const std::vector<LineCall>& actual, const std::vector<LineCall>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].lineTo, expected[i].lineTo) << "call " << i;
    EXPECT_EQ(actual[i].x1, expected[i].x1) << "call " << i;
    EXPECT_EQ(actual[i].y1, expected[i].y1) << "call " << i;
    EXPECT_EQ(actual[i].x2, expected[i].x2) << "call " << i;
    EXPECT_EQ(actual[i].y2, expected[i].y2) << "call " << i;
    EXPECT_EQ(actual[i].style, 0xFFFF) << "call " << i;
  }
}

constexpr uint16_t kSolid = 0xFFFF;

TEST(DrawGlyph, FirstSegmentOfEachStrokeIsALineTheRestLineTo) {
  // "1": base 0,0 4,0 ; stem and flag 2,0 2,8 0.5,7, at (100, 50) with size 2.
  ExpectCalls(Calls('1', 100, 50, 2), {{false, 100, 50, 108, 50, kSolid},
                                       {false, 104, 50, 104, 34, kSolid},
                                       {true, 104, 34, 101, 36, kSolid}});
}

TEST(DrawGlyph, MapsGlyphUnitsByTheSizeWithBUpwards) {
  // "f" at size 1.25: the crossbar starts one unit left of the cell origin.
  ExpectCalls(Calls('f', 10, 100, 1.25L), {{false, 10, 100, 10, 91.25L, kSolid},
                                           {true, 10, 91.25L, 11.25L, 90, kSolid},
                                           {true, 11.25L, 90, 13.75L, 90, kSolid},
                                           {true, 13.75L, 90, 15, 91.25L, kSolid},
                                           {true, 15, 91.25L, 15, 92.5L, kSolid},
                                           {false, 8.75L, 96.25L, 12.5L, 96.25L, kSolid}});
}

TEST(DrawGlyph, DotsAreZeroLengthLines) {
  ExpectCalls(Calls('.', 0, 10, 3), {{false, 6, 10, 6, 10, kSolid}, {false, 6, 7, 6, 7, kSolid}});
  ExpectCalls(Calls('i', 0, 10, 1), {{false, 2, 10, 2, 5, kSolid}, {false, 2, 3, 2, 3, kSolid}});
}

TEST(DrawGlyph, ChainsThatGoBackOverThemselvesAreDrawnAsWritten) {
  // The stem of "r" goes up to 5 and back down to 4 before the arch.
  std::vector<LineCall> calls = Calls('r', 0, 0, 1);
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].y2, -5);
  EXPECT_TRUE(calls[1].lineTo);
  EXPECT_EQ(calls[1].y2, -4);
  // The middle leg of "m" stops at b = 2 and climbs back.
  calls = Calls('m', 0, 0, 1);
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[3].x2, 2);
  EXPECT_EQ(calls[3].y2, -2);
  EXPECT_EQ(calls[4].y2, -4);
}

TEST(DrawGlyph, SinglePrecisionFactorsReachTheScreen) {
  std::vector<LineCall> a = Calls('a', 0, 0, 1);
  EXPECT_EQ(a[2].y2, -(Real(5) * Real(0.85f)));
  EXPECT_EQ(a[3].y2, -(Real(6) * Real(0.85f)));
  std::vector<LineCall> s = Calls('s', 0, 0, 1);
  EXPECT_EQ(s[0].y1, -(Real(1) / Real(1.6f)));
  EXPECT_EQ(s.back().y2, -(Real(7) / Real(1.6f)));
}

TEST(DrawGlyph, CharactersWithoutAGlyphDrawNothing) {
  for (char c : std::string(" %&*\"#$!?;<>@[]_{}|~\t\n") + '\0' + '\x80' + '\xFF') {
    EXPECT_TRUE(Calls(c, 0, 0, 1).empty()) << static_cast<int>(c);
  }
}

TEST(DrawGlyph, LastCallEndsOnTheLastPointOfTheLastStroke) {
  // "0" and "O" light the same octagon but start their chains at different corners.
  std::vector<LineCall> zero = Calls('0', 0, 0, 1);
  std::vector<LineCall> o = Calls('O', 0, 0, 1);
  EXPECT_EQ(zero.back().x2, 1);
  EXPECT_EQ(zero.back().y2, 0);
  EXPECT_EQ(o.back().x2, 4);
  EXPECT_EQ(o.back().y2, -6);
  // "q": the tail ends at a = 7, one unit short of the next cell.
  EXPECT_EQ(Calls('q', 0, 0, 1).back().x2, 7);
}

}  // namespace
}  // namespace dipole::font
