// The glyph table against the font's proportions: a typo in a coordinate usually moves a
// glyph's bounding box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "font/glyphs.h"

namespace dipole::font {
namespace {

struct Box {
  Real left, right, bottom, top;
};

Box BoundingBox(const Glyph& glyph) {
  std::size_t count = 0;
  for (std::size_t s = 0; s < glyph.strokeCount; ++s) count += glyph.strokeLengths[s];
  Box box{glyph.points[0].a, glyph.points[0].a, glyph.points[0].b, glyph.points[0].b};
  for (std::size_t i = 1; i < count; ++i) {
    box.left = std::min(box.left, glyph.points[i].a);
    box.right = std::max(box.right, glyph.points[i].a);
    box.bottom = std::min(box.bottom, glyph.points[i].b);
    box.top = std::max(box.top, glyph.points[i].b);
  }
  return box;
}

bool In(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// The proportions of the font: capitals, digits and ascenders 0..8, the lower-case body
// 0..5, most glyphs 0..4 wide; the exceptions one by one.
Box ExpectedBox(char c) {
  switch (c) {
    case '.':
      return {2, 2, 0, 1};
    case ':':
      return {2, 2, 2, 4};
    case '-':
      return {0, 4, 4, 4};
    case '+':
      return {0, 5, 0, 5};
    case '=':
      return {0, 4, 3, 5};
    case ',':
      return {1, 3, -2, 1};
    case '/':
      return {1, 3, 1, 7};
    case '(':
      return {1, 2, 0, 8};
    case ')':
      return {2, 3, 0, 8};
    case 'I':
      return {1, 3, 0, 8};
    case 'Q':
      return {0, 5, -1, 8};
    case 'a':
      return {0, 5, 0, 6 * Real(0.85f)};
    case 'f':
      return {-1, 4, 0, 8};
    case 'i':
      return {2, 2, 0, 7};
    case 'j':
      return {1, 4, -3, 6};
    case 'l':
      return {1, 3, 0, 8};
    case 'q':
      return {0, 7, -4, 5};
    case 's':
      return {0, 4, 0, 8 / Real(1.6f)};
    case 't':
      return {-1, 3, 0, 8};
    default:
      break;
  }
  bool body = c >= 'a' && c <= 'z' && !In("bdfhklt", c);
  return {0, 4, In("gjpy", c) ? Real(-3) : Real(0), body ? Real(5) : Real(8)};
}

const std::string kCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,/:()=+.-";

TEST(GlyphTable, HoldsExactlyTheSeventyOneCharacters) {
  ASSERT_EQ(kCharacters.size(), 71u);
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    const Glyph* glyph = FindGlyph(c);
    EXPECT_EQ(glyph != nullptr, byte != 0 && In(kCharacters, c)) << byte;
    if (glyph != nullptr) {
      EXPECT_EQ(glyph->character, c);
    }
  }
}

TEST(GlyphTable, EveryGlyphKeepsTheFontsProportions) {
  for (char c : kCharacters) {
    Box box = BoundingBox(*FindGlyph(c));
    Box expected = ExpectedBox(c);
    EXPECT_EQ(box.left, expected.left) << c;
    EXPECT_EQ(box.right, expected.right) << c;
    EXPECT_EQ(box.bottom, expected.bottom) << c;
    EXPECT_EQ(box.top, expected.top) << c;
  }
}

TEST(GlyphTable, StrokesFitTheirGlyph) {
  for (const Glyph& glyph : kGlyphs) {
    ASSERT_GE(glyph.strokeCount, 1u) << glyph.character;
    std::size_t count = 0;
    for (std::size_t s = 0; s < glyph.strokeCount; ++s) {
      EXPECT_GE(glyph.strokeLengths[s], 1u) << glyph.character;
      count += glyph.strokeLengths[s];
    }
    EXPECT_LE(count, Glyph::kMaxPoints) << glyph.character;
  }
}

TEST(GlyphTable, SmallSIsCapitalSDividedBySinglePrecisionOnePointSix) {
  const Glyph& small = *FindGlyph('s');
  const Glyph& capital = *FindGlyph('S');
  ASSERT_EQ(small.strokeCount, 1u);
  ASSERT_EQ(small.strokeLengths[0], capital.strokeLengths[0]);
  for (std::size_t i = 0; i < capital.strokeLengths[0]; ++i) {
    EXPECT_EQ(small.points[i].a, capital.points[i].a);
    EXPECT_EQ(small.points[i].b, capital.points[i].b / Real(1.6f));
  }
  // 1.6f is a little above 1.6, so 4 / 1.6f falls just short of the 2.5 of the table.
  EXPECT_LT(small.points[5].b, 2.5L);
  EXPECT_NEAR(small.points[5].b, 2.5L, 1e-7L);
}

TEST(GlyphTable, UpperArchOfAUsesSinglePrecisionPointEightFive) {
  const Glyph& a = *FindGlyph('a');
  EXPECT_EQ(a.points[3].b, Real(5) * Real(0.85f));
  EXPECT_EQ(a.points[4].b, Real(6) * Real(0.85f));
  EXPECT_GT(a.points[3].b, 4.25L);  // 0.85f is 0.8500000238...
}

}  // namespace
}  // namespace dipole::font
