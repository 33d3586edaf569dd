#include "chart/stroke_label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart/style.h"
#include "font/glyphs.h"

namespace dipole::chart {

namespace {

constexpr double kCapUnits = 8;    // glyph units of a capital's height
constexpr double kGapUnits = 2.2;  // between two glyphs
constexpr double kBlankUnits = 4;  // a character without a glyph
// Stroke width against the capital height: as heavy as a light sans serif.
constexpr double kWeight = 0.095;

// The degree sign, which the graph never needed: a small ring at the top of the cell.
constexpr font::Glyph kDegree = font::MakeGlyph(
    '\0', {{{0, 7}, {0.5, 7.9}, {1.5, 7.9}, {2, 7}, {1.5, 6.1}, {0.5, 6.1}, {0, 7}}});

// Glyphs of the charts' own, ahead of the graph's table. Two of the graph's read badly at
// chart sizes: its colon has its dots 2 units apart and reads as a point, where the ratios
// ("2:1") need it plain, and its comma, a box with a tail, fills in to a blot when drawn
// antialiased. The rest are characters captions and file names carry that the graph never
// drew; without them a label would show a gap.
constexpr std::array<font::Glyph, 15> kChartGlyphs = {
    font::MakeGlyph(':', {{{2, 5}}, {{2, 1}}}),
    font::MakeGlyph(',', {{{2, 0.6}, {2, -0.4}, {1.2, -1.8}}}),
    font::MakeGlyph(';', {{{2, 5}}, {{2, 0.6}, {2, -0.4}, {1.2, -1.8}}}),
    font::MakeGlyph('_', {{{0, -1}, {4, -1}}}),
    font::MakeGlyph('%', {{{0, 0}, {4, 8}},
                          {{0.5, 7}, {1, 7.6}, {1.5, 7}, {1, 6.4}, {0.5, 7}},
                          {{2.5, 1}, {3, 1.6}, {3.5, 1}, {3, 0.4}, {2.5, 1}}}),
    font::MakeGlyph('\'', {{{2, 8}, {2, 6}}}),
    font::MakeGlyph('"', {{{1, 8}, {1, 6}}, {{3, 8}, {3, 6}}}),
    font::MakeGlyph('<', {{{4, 7}, {0, 4}, {4, 1}}}),
    font::MakeGlyph('>', {{{0, 7}, {4, 4}, {0, 1}}}),
    font::MakeGlyph('[', {{{3, 8}, {1, 8}, {1, -1}, {3, -1}}}),
    font::MakeGlyph(']', {{{1, 8}, {3, 8}, {3, -1}, {1, -1}}}),
    font::MakeGlyph('|', {{{2, 8.5}, {2, -1.5}}}),
    font::MakeGlyph('!', {{{2, 8}, {2, 2.5}}, {{2, 0.5}}}),
    font::MakeGlyph(
        '?', {{{0, 6}, {0, 7}, {1, 8}, {3, 8}, {4, 7}, {4, 5.5}, {2, 4}, {2, 2.5}}, {{2, 0.5}}}),
    font::MakeGlyph('*', {{{2, 7}, {2, 3}}, {{0.3, 6}, {3.7, 4}}, {{0.3, 4}, {3.7, 6}}}),
};

const font::Glyph* FindChartGlyph(char character) {
  for (const font::Glyph& glyph : kChartGlyphs) {
    if (glyph.character == character) return &glyph;
  }
  return font::FindGlyph(character);
}

// One character of the text: its glyph (or none) and the bytes it took.
struct Character {
  const font::Glyph* glyph;
  std::size_t bytes;
};

Character NextCharacter(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) == "\xC2\xB0") return {&kDegree, 2};
  return {FindChartGlyph(text[at]), 1};
}

struct Extent {
  double left;
  double right;
};

// The glyph's horizontal extent in glyph units; a dot-only glyph still has some width.
Extent GlyphExtent(const font::Glyph& glyph) {
  std::size_t count = 0;
  for (std::size_t s = 0; s < glyph.strokeCount; ++s) count += glyph.strokeLengths[s];
  double left = 1e9;
  double right = -1e9;
  for (std::size_t k = 0; k < count; ++k) {
    left = std::min(left, static_cast<double>(glyph.points[k].a));
    right = std::max(right, static_cast<double>(glyph.points[k].a));
  }
  if (right - left < 1) {
    double middle = (left + right) / 2;
    return {middle - 0.5, middle + 0.5};
  }
  return {left, right};
}

double AdvanceUnits(const Character& character) {
  if (character.glyph == nullptr) return kBlankUnits;
  Extent extent = GlyphExtent(*character.glyph);
  return extent.right - extent.left + kGapUnits;
}

double WidthUnits(std::string_view text) {
  double width = 0;
  for (std::size_t at = 0; at < text.size();) {
    Character character = NextCharacter(text, at);
    width += AdvanceUnits(character);
    at += character.bytes;
  }
  return std::max(0.0, width - kGapUnits);
}

}  // namespace

double TextRowOf(const platform::VectorCanvas& canvas) {
  const auto* recorder = dynamic_cast<const LabelRecorder*>(&canvas);
  return recorder != nullptr ? recorder->textRow() : 0;
}

double LabelWidth(std::string_view text, double height) {
  return WidthUnits(text) * height / kCapUnits;
}

void DrawLabel(platform::VectorCanvas& canvas, std::string_view text, double x, double y,
               const LabelStyle& style) {
  double scale = style.height / kCapUnits;
  double width = WidthUnits(text);
  double start = 0;
  if (style.anchor == Anchor::kCentre) start = -width / 2;
  if (style.anchor == Anchor::kRight) start = -width;
  double angle = style.rotationDeg * std::numbers::pi / 180;
  double cosine = std::cos(angle);
  double sine = std::sin(angle);
  // Glyph units (a right, b up) to the canvas, turned about the anchor.
  auto place = [&](double a, double b, double& px, double& py) {
    double u = a * scale;
    double v = b * scale;
    px = x + u * cosine - v * sine;
    py = y - u * sine - v * cosine;
  };

  if (auto* recorder = dynamic_cast<LabelRecorder*>(&canvas)) {
    RecordedLabel label{std::string(text), x, y, style, 1e300, 1e300, -1e300, -1e300};
    // From the lowest descender to the highest stroke (a capital's height at least).
    double low = 0;
    double high = kCapUnits;
    for (std::size_t at = 0; at < text.size();) {
      Character character = NextCharacter(text, at);
      at += character.bytes;
      if (character.glyph == nullptr) continue;
      std::size_t count = 0;
      for (std::size_t s = 0; s < character.glyph->strokeCount; ++s) {
        count += character.glyph->strokeLengths[s];
      }
      for (std::size_t k = 0; k < count; ++k) {
        low = std::min(low, static_cast<double>(character.glyph->points[k].b));
        high = std::max(high, static_cast<double>(character.glyph->points[k].b));
      }
    }
    for (double a : {start, start + width}) {
      for (double b : {low, high}) {
        double px = 0;
        double py = 0;
        place(a, b, px, py);
        label.left = std::min(label.left, px);
        label.right = std::max(label.right, px);
        label.top = std::min(label.top, py);
        label.bottom = std::max(label.bottom, py);
      }
    }
    recorder->Keep(std::move(label));
    if (!recorder->strokeLabels()) return;
  }
  canvas.Save();
  canvas.SetColour(style.colour);
  double weight = std::max(0.6, style.height * kWeight);
  canvas.SetLineWidth(weight);
  canvas.SetDash({});
  std::vector<Point> dots;
  double pen = start;
  for (std::size_t at = 0; at < text.size();) {
    Character character = NextCharacter(text, at);
    at += character.bytes;
    if (character.glyph == nullptr) {
      pen += kBlankUnits;
      continue;
    }
    const font::Glyph& glyph = *character.glyph;
    double origin = pen - GlyphExtent(glyph).left;
    std::size_t first = 0;
    for (std::size_t s = 0; s < glyph.strokeCount; ++s) {
      std::size_t length = glyph.strokeLengths[s];
      for (std::size_t k = 0; k < length; ++k) {
        const font::GlyphPoint& point = glyph.points[first + k];
        double px = 0;
        double py = 0;
        place(origin + static_cast<double>(point.a), static_cast<double>(point.b), px, py);
        // A one-point stroke is a dot, a little heavier than the lines so it shows.
        if (length == 1) {
          dots.push_back({px, py});
        } else if (k == 0) {
          canvas.MoveTo(px, py);
        } else {
          canvas.LineTo(px, py);
        }
      }
      first += length;
    }
    pen += AdvanceUnits(character);
  }
  canvas.Stroke();
  for (const Point& dot : dots) canvas.Circle(dot.x, dot.y, 0.75 * weight);
  if (!dots.empty()) canvas.Fill();
  canvas.Restore();
}

}  // namespace dipole::chart
