// Labels in the stroke font: placed by their anchor, scaled by their height, turned.
#include "chart/stroke_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "recording_canvas.h"

namespace dipole::chart {
namespace {

using testing::Drawn;
using testing::RecordingCanvas;

// The limits start inside out, so the first point sets all four. If nothing is drawn they stay
// infinite, and any comparison with a finite position fails.
struct Bounds {
  double left = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = std::numeric_limits<double>::infinity();
  double bottom = -std::numeric_limits<double>::infinity();
};

// Draws one label on a fresh canvas and returns the extent of its move and line points. Line width
// and clips play no part, so the bounds are those of the strokes' centre lines.
Bounds Drawing(const std::string& text, double x, double y, const LabelStyle& style) {
  RecordingCanvas canvas(400, 400);
  DrawLabel(canvas, text, x, y, style);
  Bounds b;
  for (const Drawn& d : canvas.drawn) {
    for (Point p : d.Points()) {
      b.left = std::min(b.left, p.x);
      b.right = std::max(b.right, p.x);
      b.top = std::min(b.top, p.y);
      b.bottom = std::max(b.bottom, p.y);
    }
  }
  EXPECT_EQ(canvas.OpenSaves(), 0u);
  return b;
}

TEST(StrokeLabel, AnchorPutsTheTextsEdgeOrMiddleAtThePoint) {
  const std::string text = "14.250 MHz";
  double width = LabelWidth(text, 16);
  ASSERT_GT(width, 0);
  struct Case {
    Anchor anchor;
    double left;
  };
  // All three cases share the point x = 100; only the left edge moves, by none, half or all of the
  // width. The right edge must then follow at left + width.
  for (Case c : {Case{Anchor::kLeft, 100}, Case{Anchor::kCentre, 100 - width / 2},
                 Case{Anchor::kRight, 100 - width}}) {
    Bounds b = Drawing(text, 100, 200, {16, c.anchor, 0, {}});
    EXPECT_NEAR(b.left, c.left, 1e-9);
    EXPECT_NEAR(b.right, c.left + width, 1e-9);
    // Capitals stand on the baseline and are as high as asked.
    EXPECT_NEAR(b.bottom, 200, 1e-9);
    EXPECT_NEAR(b.top, 200 - 16, 1e-9);
  }
}

TEST(StrokeLabel, WidthScalesWithHeightAndBlanksAdvance) {
  EXPECT_NEAR(LabelWidth("SWR 2:1", 24), 2 * LabelWidth("SWR 2:1", 12), 1e-9);
  // The two texts differ only in the blank, so the extra width is the blank's own advance.
  EXPECT_GT(LabelWidth("A B", 12), LabelWidth("AB", 12));
  EXPECT_EQ(LabelWidth("", 12), 0);
}

TEST(StrokeLabel, TurnedAQuarterReadsUpwards) {
  // With y pointing down, reading upwards means y falls from 200 by the label's width, while the
  // height of 10 reaches from x = 100 to 90.
  Bounds b = Drawing("SWR", 100, 200, {10, Anchor::kLeft, 90, {}});
  // Along the baseline is now up the picture; the letters' height goes left.
  EXPECT_NEAR(b.bottom, 200, 1e-9);
  EXPECT_NEAR(b.top, 200 - LabelWidth("SWR", 10), 1e-9);
  EXPECT_NEAR(b.left, 100 - 10, 1e-9);
  EXPECT_NEAR(b.right, 100, 1e-9);
}

TEST(StrokeLabel, CharactersBeyondTheGraphsFontHaveGlyphs) {
  // The first entry is the degree sign as two UTF-8 bytes, which must be read as one character.
  for (std::string text :
       {"\xC2\xB0", ";", "_", "%", "'", "\"", "<", ">", "[", "]", "|", "!", "?", "*"}) {
    RecordingCanvas canvas(100, 100);
    DrawLabel(canvas, text, 10, 50, {});
    ASSERT_FALSE(canvas.drawn.empty()) << text;
    // A stroke alone is not enough: it must hold at least one point, or the glyph would be blank.
    EXPECT_FALSE(canvas.drawn.front().Points().empty()) << text;
  }
  EXPECT_GT(LabelWidth("30\xC2\xB0", 12), LabelWidth("30", 12));
}

}  // namespace
}  // namespace dipole::chart
