// The notes of drawn text (platform::TextNote): what a terminal view writes as text instead
// of the strokes. They must spell what was drawn, where it was drawn, and go with the
// picture they belong to.
#include <gtest/gtest.h>

#include <string>

#include "font/glyphs.h"
#include "font/stroke.h"
#include "platform/framebuffer_graphics.h"

namespace dipole::font {
namespace {

// The highest and lowest glyph units of the characters of `text`, from the table.
std::pair<Real, Real> Extent(const std::string& text) {
  Real high = 0, low = 0;
  for (char c : text) {
    const Glyph* glyph = FindGlyph(c);
    if (glyph == nullptr) continue;
    std::size_t points = 0;
    for (std::size_t s = 0; s < glyph->strokeCount; ++s) points += glyph->strokeLengths[s];
    for (std::size_t k = 0; k < points; ++k) {
      high = std::max(high, glyph->points[k].b);
      low = std::min(low, glyph->points[k].b);
    }
  }
  return {high, low};
}

TEST(TextNotes, DrawTextNotesItsCharactersAtItsFirstCell) {
  platform::FramebufferGraphics screen;
  screen.SetScreenMode(12);
  // 5 characters of 10 pixels centred in 0..200: the first cell at 75.
  DrawText(screen, "Ag (X", 0, 100, 1.25L, 200);
  ASSERT_EQ(screen.Pixels().Notes().size(), 1u);
  const platform::TextNote& note = screen.Pixels().Notes()[0];
  EXPECT_EQ(note.left, 75);
  EXPECT_EQ(note.cellWidth, 10);
  const auto [high, low] = Extent("Ag (X");
  EXPECT_EQ(note.top, 100 - high * 1.25L);
  EXPECT_EQ(note.bottom, 100 - low * 1.25L);
  EXPECT_GT(note.bottom, 100) << "g descends below the baseline";
  EXPECT_EQ(note.text, "Ag (X");
}

TEST(TextNotes, CharactersWithoutAGlyphAreNotedAsBlanks) {
  ASSERT_EQ(FindGlyph('~'), nullptr);
  platform::FramebufferGraphics screen;
  screen.SetScreenMode(12);
  DrawText(screen, "A~B", 0, 50, 1, 24);
  EXPECT_EQ(screen.Pixels().Notes().at(0).text, "A B");
}

TEST(TextNotes, DrawNumberNotesTheDigitsItDraws) {
  platform::FramebufferGraphics screen;
  screen.SetScreenMode(12);
  DrawNumber(screen, -19.2871L, 2, 9, 274, 1);  // rounded and cut at 2 decimals
  DrawNumber(screen, 518.17L, 2, 4, 100, 1);    // a blank sign cell
  ASSERT_EQ(screen.Pixels().Notes().size(), 2u);
  EXPECT_EQ(screen.Pixels().Notes()[0].text, "-19.29");
  EXPECT_EQ(screen.Pixels().Notes()[0].left, 9);
  EXPECT_EQ(screen.Pixels().Notes()[1].text, " 518.17");
  EXPECT_EQ(screen.Pixels().Notes()[1].left, 4);
}

TEST(TextNotes, NotesGoWithTheirPictureAndDoNotChangeIt) {
  platform::FramebufferGraphics noted, plain;
  noted.SetScreenMode(12);
  plain.SetScreenMode(12);
  DrawText(noted, "DIPOLE", 0, 20, 1, 640);
  for (std::size_t i = 0; i < 6; ++i) {  // the same glyphs, each alone: no note
    DrawGlyph(plain, "DIPOLE"[i], static_cast<int16_t>(296 + 8 * i), 20, 1);
  }
  EXPECT_EQ(noted.Pixels().Data(), plain.Pixels().Data());
  EXPECT_TRUE(plain.Pixels().Notes().empty());

  noted.ClearScreen();
  EXPECT_TRUE(noted.Pixels().Notes().empty());
  DrawText(noted, "X", 0, 20, 1, 640);
  noted.SetScreenMode(9);
  EXPECT_TRUE(noted.Pixels().Notes().empty());
  // Back in text mode the last picture stays readable with its notes; nothing more is noted.
  DrawText(noted, "Y", 0, 20, 1, 640);
  noted.SetScreenMode(0);
  noted.NoteText({0, 0, 8, 8, "Z"});
  ASSERT_EQ(noted.Pixels().Notes().size(), 1u);
  EXPECT_EQ(noted.Pixels().Notes()[0].text, "Y");
}

}  // namespace
}  // namespace dipole::font
