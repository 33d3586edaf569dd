// Labels for the charts in the stroke font of the graph (font/glyphs.h), drawn as
// antialiased strokes at any size, so the charts keep the program's look and need no font
// files. Unlike the graph's fixed 8-unit cells the glyphs are spaced by their own width,
// which reads better at chart sizes.
#pragma once

#include <string_view>

#include "platform/vector_canvas.h"

namespace dipole::chart {

enum class Anchor { kLeft, kCentre, kRight };

struct LabelStyle {
  double height = 12;  // of a capital letter, canvas units
  Anchor anchor = Anchor::kLeft;
  // Degrees anticlockwise on the picture; 90 reads bottom to top (a y axis title).
  double rotationDeg = 0;
  platform::Colour colour{};
};

// Width of `text` drawn `height` high. The glyphs are the graph's (digits, letters and
// . - + = , / : ( )), a plainer colon and comma, and ; _ % ' " < > [ ] | ! ? * and the UTF-8
// degree sign. Other characters (the space among them) advance like a narrow letter.
double LabelWidth(std::string_view text, double height);

// `text` on the baseline through (x, y), the anchor at (x, y) along the baseline. Strokes a
// path of its own (call it with no path pending) and leaves the canvas state as it was.
void DrawLabel(platform::VectorCanvas& canvas, std::string_view text, double x, double y,
               const LabelStyle& style);

}  // namespace dipole::chart
