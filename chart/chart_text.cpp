/*
 * Draws the text parts the charts share and finds places for labels that keep clear of one another
 * and of drawn lines. LabelPlacer does the second job with a list of occupied boxes: drawing or
 * reserving adds to it, and the search for a place tests candidates against it. Order therefore
 * matters, since a label can avoid just what was registered before it. Sizes are given in layout
 * units and multiplied by the canvas's size unit, and y grows downwards.
 */
#include "chart/chart_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/stroke_label.h"

namespace dipole::chart {

void DrawTitle(platform::VectorCanvas& canvas, const std::string& title, double baseline) {
  double unit = SizeUnit(canvas);
  DrawLabel(canvas, title, canvas.Width() / 2, baseline,
            {kTitleHeight * unit, Anchor::kCentre, 0, kInk});
}

void DrawCaptions(platform::VectorCanvas& canvas, const std::vector<std::string>& lines,
                  double bottomGap) {
  double unit = SizeUnit(canvas);
  // A text row taller than the usual spacing wins, so that two lines do not land in the same row.
  const double spacing = std::max(kCaptionSpacing * unit, TextRowOf(canvas));
  // The test for no lines keeps the unsigned size() - 1 from wrapping to a huge number.
  double y = canvas.Height() - bottomGap -
             spacing * static_cast<double>(lines.empty() ? 0 : lines.size() - 1);
  for (const std::string& line : lines) {
    DrawLabel(canvas, line, canvas.Width() / 2, y,
              {kCaptionHeight * unit, Anchor::kCentre, 0, kInk});
    y += spacing;
  }
}

std::vector<double> TraceDash(double unit) {
  return {7 * unit, 4 * unit};
}
std::vector<double> GuideDash(double unit) {
  return {4 * unit, 4 * unit};
}

void DrawLegend(platform::VectorCanvas& canvas, const std::vector<LegendEntry>& entries, double x,
                double y) {
  double unit = SizeUnit(canvas);
  for (const LegendEntry& entry : entries) {
    // The state is restored before the label is drawn, so the sample's dash and width do not carry
    // over to the text.
    canvas.Save();
    canvas.SetColour(entry.colour);
    canvas.SetLineWidth(2.2 * unit);
    canvas.SetDash(entry.dashed ? TraceDash(unit) : std::vector<double>{});
    canvas.Line(x, y - 5 * unit, x + 30 * unit, y - 5 * unit);
    canvas.Restore();
    DrawLabel(canvas, entry.label, x + 38 * unit, y, {kLabelHeight * unit, Anchor::kLeft, 0, kInk});
    y += 20 * unit;
  }
}

void LabelPlacer::Draw(platform::VectorCanvas& canvas, const std::string& text, double x, double y,
                       const LabelStyle& style) {
  DrawLabel(canvas, text, x, y, style);
  double width = LabelWidth(text, style.height);
  // The box must match where the anchor puts the text: at x = 100 and a width of 40 it starts at
  // 100, 80 or 60 for left, centre or right.
  double left = x;
  if (style.anchor == Anchor::kCentre) left -= width / 2;
  if (style.anchor == Anchor::kRight) left -= width;
  // Unturned labels only: the charts turn none that marks must avoid.
  taken_.push_back({left, y - style.height, left + width, y});
}

// Both ends of a segment get a box, and long segments get more in between. A segment 10 long at a
// spacing of 4 is cut into ceil(2.5) = 3 steps, which adds points at one and two thirds.
void LabelPlacer::ReservePolyline(const std::vector<Point>& points, double spacing,
                                  double halfWidth) {
  auto reserve = [&](Point p) {
    taken_.push_back({p.x - halfWidth, p.y - halfWidth, p.x + halfWidth, p.y + halfWidth});
  };
  for (std::size_t k = 0; k < points.size(); ++k) {
    reserve(points[k]);
    if (k == 0) continue;
    double dx = points[k].x - points[k - 1].x;
    double dy = points[k].y - points[k - 1].y;
    double steps = std::ceil(std::hypot(dx, dy) / spacing);
    // Written as a negation so that NaN is skipped too. The upper limit bounds the number of boxes
    // for a point very far away; the ends stay reserved.
    if (!(steps > 1) || steps > 1e5) continue;
    for (double j = 1; j < steps; ++j) {
      reserve({points[k - 1].x + dx * j / steps, points[k - 1].y + dy * j / steps});
    }
  }
}

LabelPlacer::Choice LabelPlacer::Best(const std::string& text, Point at,
                                      const std::vector<Point>& directions, double gap,
                                      double height) const {
  double width = LabelWidth(text, height);
  // The box of the label whose nearest edge or corner is `distance` from `at` along `d`.
  auto boxFor = [&](Point d, double distance) {
    // Scaling the half width by d.x makes the gap count from the label's edge: for direction (1,
    // 0) the left edge is exactly `distance` from the point.
    double cx = at.x + d.x * (distance + width / 2);
    double cy = at.y + d.y * (distance + height / 2);
    return Box{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
  };
  // The first free place, nearest distances first; if none is free, the one that covers
  // the fewest labels and lines.
  Choice best{boxFor(directions.empty() ? Point{1, 0} : directions.front(), gap),
              std::numeric_limits<std::size_t>::max()};
  // With no directions the loop tests nothing, and the starting choice keeps its maximal count:
  // PlaceNear then draws to the right of the point, while PlaceIfFree refuses.
  for (double distance : {gap, 2.2 * gap, 3.6 * gap, 5.2 * gap}) {
    for (const Point& d : directions) {
      Box box = boxFor(d, distance);
      auto covered = static_cast<std::size_t>(std::count_if(
          taken_.begin(), taken_.end(), [&](const Box& other) { return box.Overlaps(other); }));
      // The strict comparison keeps the earlier candidate on a tie, so nearer distances and
      // directions listed first win.
      if (covered < best.covered) best = {box, covered};
      if (covered == 0) return best;
    }
  }
  return best;
}

void LabelPlacer::Take(platform::VectorCanvas& canvas, const std::string& text, const Box& box,
                       double height, const platform::Colour& colour) {
  // Registering the box makes later labels avoid this one. Its bottom edge serves as the baseline,
  // the same convention as in Draw.
  taken_.push_back(box);
  DrawLabel(canvas, text, box.left, box.bottom, {height, Anchor::kLeft, 0, colour});
}

Box LabelPlacer::PlaceNear(platform::VectorCanvas& canvas, const std::string& text, Point at,
                           const std::vector<Point>& directions, double gap, double height,
                           const platform::Colour& colour) {
  Choice choice = Best(text, at, directions, gap, height);
  Take(canvas, text, choice.box, height, colour);
  return choice.box;
}

bool LabelPlacer::PlaceIfFree(platform::VectorCanvas& canvas, const std::string& text, Point at,
                              const std::vector<Point>& directions, double gap, double height,
                              const platform::Colour& colour) {
  Choice choice = Best(text, at, directions, gap, height);
  // A refusal leaves the list of boxes as it was, so the caller can go on to try another point.
  if (choice.covered != 0) return false;
  Take(canvas, text, choice.box, height, colour);
  return true;
}

void DrawLegendRow(platform::VectorCanvas& canvas, const std::vector<LegendEntry>& entries,
                   double right, double y) {
  double unit = SizeUnit(canvas);
  double height = kLabelHeight * unit;
  double width = 0;
  for (const LegendEntry& entry : entries) {
    width += 38 * unit + LabelWidth(entry.label, height) + 24 * unit;
  }
  // The sum includes a gap of 24 after the last entry, which is added back here so that the last
  // label ends at `right`. Two labels 50 wide give 224, and the row starts 200 left of `right`.
  double x = right - width + 24 * unit;
  for (const LegendEntry& entry : entries) {
    DrawLegend(canvas, {entry}, x, y);
    x += 38 * unit + LabelWidth(entry.label, height) + 24 * unit;
  }
}

void DrawMark(platform::VectorCanvas& canvas, Point at, double radius,
              const platform::Colour& colour) {
  // The larger white disc goes first and the coloured one covers its middle, leaving a rim of 0.45
  // radius.
  canvas.Save();
  canvas.SetColour(platform::Grey(1));
  canvas.Circle(at.x, at.y, radius * 1.45);
  canvas.Fill();
  canvas.SetColour(colour);
  canvas.Circle(at.x, at.y, radius);
  canvas.Fill();
  canvas.Restore();
}

}  // namespace dipole::chart
