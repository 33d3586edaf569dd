// Glyphs pixel for pixel on the framebuffer screen. In the pictures '#' must be lit, '.'
// must not, and '?' marks a pixel where the ideal line runs exactly midway between two
// pixels, which is the line primitive's choice. Nothing outside a picture may be lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/stroke.h"
#include "platform/framebuffer_graphics.h"
#include "support/test_names.h"

namespace dipole::font {
namespace {

constexpr int16_t kX = 20;
constexpr int16_t kY = 40;

struct Picture {
  char character;
  Real size;
  int left;  // column of the picture's first column, relative to the cell origin
  int top;   // row of its first row, relative to the baseline
  std::vector<std::string> rows;
};

void ExpectPicture(const platform::Framebuffer& pixels, const Picture& picture) {
  int inside = 0;
  for (std::size_t r = 0; r < picture.rows.size(); ++r) {
    for (std::size_t c = 0; c < picture.rows[r].size(); ++c) {
      int x = kX + picture.left + static_cast<int>(c);
      int y = kY + picture.top + static_cast<int>(r);
      char want = picture.rows[r][c];
      bool lit = pixels.Lit(x, y);
      inside += lit;
      if (want == '?') continue;
      EXPECT_EQ(lit, want == '#') << "'" << picture.character << "' size " << picture.size
                                  << " at row " << r << ", column " << c;
    }
  }
  int total = 0;
  for (uint8_t pixel : pixels.Data()) total += pixel != 0;
  EXPECT_EQ(total, inside) << "'" << picture.character << "' lights pixels off its picture";
}

class GlyphPixels : public ::testing::TestWithParam<Picture> {};

TEST_P(GlyphPixels, LightsThePixelsOfTheGlyph) {
  const Picture& picture = GetParam();
  platform::FramebufferGraphics graphics;
  graphics.SetScreenMode(12);
  DrawGlyph(graphics, picture.character, kX, kY, picture.size);
  ExpectPicture(graphics.Pixels(), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GlyphPixels,
    ::testing::Values(
        // Dots light one pixel whatever the size: at size 3 they are three rows apart.
        Picture{'.', 1, 1, -2, {"...", ".#.", ".#.", "..."}},
        Picture{'.', 3, 5, -4, {"...", ".#.", "...", "...", ".#.", "..."}},
        Picture{':', 1.2L, 1, -6, {"...", ".#.", "...", "...", ".#.", "..."}},
        // The flag of "1" ends at a = 0.5: 20.5 goes to the even pixel 20.
        Picture{'1',
                1,
                -1,
                -9,
                {".......", "..?#...", ".#?#...", "...#...", "...#...", "...#...", "...#...",
                 "...#...", "...#...", ".#####.", "......."}},
        Picture{'1',
                1.2L,
                -1,
                -11,
                {"........", "...#....", "..?#....", "..##....", "...#....", "...#....", "...#....",
                 "...#....", "...#....", "...#....", "...#....", ".######.", "........"}},
        Picture{'1', 3, -1, -25, {"...............", ".......#.......", ".....?##.......",
                                  "....#?.#.......", "...#...#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".......#.......", ".......#.......",
                                  ".......#.......", ".#############.", "..............."}},
        Picture{'a',
                1,
                -1,
                -6,
                {"........", "..###...", "..####..", ".#...#..", ".#...#..", ".#...#..", "..###.#.",
                 "........"}},
        // 5 * 0.85f * 2 is just above 8.5, so the right side of the arch ends at row -9
        // (an exact 4.25 would round the tie to row -8).
        Picture{
            'a',
            2,
            -1,
            -11,
            {".............", "...#####?....", "........?#...", "...#####.#...", "..#.....##...",
             ".#.......#...", ".#.......#...", ".#.......#...", ".#.......#...", ".#.......#...",
             "..#.....#.#..", "...#####...#.", "............."}},
        Picture{'s',
                1,
                -1,
                -6,
                {".......", "..###..", ".#...#.", ".#.....", "..####.", ".#...#.", "..###..",
                 "......."}},
        // 4 / 1.6f * 3 is just below 7.5, so the middle bar is at row -7, not the even -8.
        Picture{'s',
                3,
                -1,
                -16,
                {"...............", "....#######....", "..##.......##..", ".#...........#.",
                 ".#.............", ".#.............", ".#.............", ".#.............",
                 "..##...........", "....########...", "............##.", ".............#.",
                 ".............#.", ".............#.", ".#...........#.", "..##.......##..",
                 "....#######....", "..............."}},
        // The tail of "q" ends at a = 7, one unit short of the next cell.
        Picture{
            'q',
            1,
            -1,
            -6,
            {"..........", "..###.....", ".#...#....", ".#...#....", ".#...#....", ".#...#....",
             "..####....", ".....#....", ".....#....", ".....#..#.", "......##..", ".........."}},
        // The crossbar of "f" starts in the cell before, at x - 1.
        Picture{'f',
                1,
                -2,
                -9,
                {"........", "...###..", "..#...#.", "..#...#.", "..#.....", "..#.....", ".####...",
                 "..#.....", "..#.....", "..#.....", "........"}},
        Picture{'f',
                1.2L,
                -2,
                -11,
                {".........", "...####..", "..??..??.", "..#....#.", "..#....#.", "..#......",
                 "..#......", ".####....", "..#......", "..#......", "..#......", "..#......",
                 "........."}}),
    [](const auto& testCase) {
      return dipole::testing::CaseName(testCase.index,
                                       std::string(1, testCase.param.character) + " size " +
                                           dipole::testing::NumberName(testCase.param.size));
    });

TEST(GlyphPixels, ZeroAndCapitalOLightTheSameOctagon) {
  for (Real size : {1.0L, 1.2L, 1.25L, 3.0L}) {
    platform::FramebufferGraphics zero;
    platform::FramebufferGraphics o;
    zero.SetScreenMode(12);
    o.SetScreenMode(12);
    DrawGlyph(zero, '0', kX, kY, size);
    DrawGlyph(o, 'O', kX, kY, size);
    EXPECT_EQ(zero.Pixels().Data(), o.Pixels().Data()) << size;
  }
}

TEST(GlyphPixels, CapitalsAtSizeOnePointTwoFiveAreTenPixelsTall) {
  platform::FramebufferGraphics graphics;
  graphics.SetScreenMode(12);
  DrawGlyph(graphics, 'H', kX, kY, 1.25L);
  EXPECT_TRUE(graphics.Pixels().Lit(kX, kY));
  EXPECT_TRUE(graphics.Pixels().Lit(kX, kY - 10));
  EXPECT_FALSE(graphics.Pixels().Lit(kX, kY - 11));
  // The descender of "g" reaches 3.75 pixels down, rounded to 4.
  graphics.ClearScreen();
  DrawGlyph(graphics, 'g', kX, kY, 1.25L);
  EXPECT_TRUE(graphics.Pixels().Lit(kX + 1, kY + 4));
  EXPECT_FALSE(graphics.Pixels().Lit(kX + 1, kY + 5));
}

}  // namespace
}  // namespace dipole::font
