#include "chart/pattern_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/chart_text.h"
#include "chart/stroke_label.h"
#include "chart/ticks.h"

namespace dipole::chart {

namespace {

// Layout in size units (style.h).
constexpr double kTop = 84;          // title and the panels' headings
constexpr double kAngleLabels = 28;  // round each rim
constexpr double kSide = 30;

constexpr double kRingsDb[] = {0, -3, -6, -10, -20, -30};
constexpr double kDegree = std::numbers::pi / 180;
const std::string kDegreeSign = "\xC2\xB0";

bool IsWhole(double value) {
  return std::abs(value - std::round(value)) < 1e-9;
}

std::string AngleText(double degrees) {
  return FixedText(degrees, IsWhole(degrees) ? 0 : 1) + kDegreeSign;
}

std::vector<std::string> AllCaptions(const PatternPlotData& data) {
  std::vector<std::string> lines = {"Peak gain " + FixedText(data.peakDbi, 2) + " dBi at " +
                                        AngleText(data.takeoffDeg) + " elevation",
                                    "ARRL log-periodic scale (rings in dB below the peak)"};
  lines.insert(lines.end(), data.captions.begin(), data.captions.end());
  return lines;
}

// The cut over its whole range: a half that stops at `half` degrees mirrored about it.
// A full circle given from 0 to short of 360 (as a cut of whole steps is) closed back to its
// first sample, so the outline has no gap at 0 degrees.
std::vector<PolarSample> ClosedCircle(std::vector<PolarSample> cut) {
  if (cut.size() < 3) return cut;
  const PolarSample& first = cut.front();
  const PolarSample& last = cut.back();
  if (std::abs(first.angleDeg) < 1e-9 && last.angleDeg > 180 && last.angleDeg < 360 - 1e-9) {
    cut.push_back({360, first.gainDbi});
  }
  return cut;
}

std::vector<PolarSample> Completed(const std::vector<PolarSample>& cut, double half) {
  double highest = -1e300;
  for (const PolarSample& s : cut) highest = std::max(highest, s.angleDeg);
  if (cut.empty() || highest > half + 1e-9) return cut;
  std::vector<PolarSample> whole = cut;
  for (auto s = cut.rbegin(); s != cut.rend(); ++s) {
    if (std::abs(s->angleDeg - half) < 1e-9) continue;
    whole.push_back({2 * half - s->angleDeg, s->gainDbi});
  }
  return whole;
}

Point OnCircle(Point centre, double radius, double angleDeg) {
  return {centre.x + radius * std::cos(angleDeg * kDegree),
          centre.y - radius * std::sin(angleDeg * kDegree)};
}

// Rings and spokes; the elevation grid is the upper half (from 0 to 180 degrees).
void DrawPolarGrid(platform::VectorCanvas& canvas, Point centre, double radius, bool half,
                   double unit) {
  double span = half ? 180 : 360;
  canvas.Save();
  canvas.SetLineWidth(0.9 * unit);
  for (double angle = 0; angle < span + (half ? 1 : 0); angle += 10) {
    bool major = std::fmod(angle, 30) == 0;
    canvas.SetColour(major ? kGridMajor : kGridMinor);
    // Minor spokes stop at the -20 dB ring, where they would crowd the centre.
    Point inner = OnCircle(centre, major ? 0 : radius * ArrlRadius(-20), angle);
    Point outer = OnCircle(centre, radius, angle);
    canvas.Line(inner.x, inner.y, outer.x, outer.y);
  }
  for (double db : kRingsDb) {
    double r = radius * ArrlRadius(db);
    canvas.SetColour(db == 0 ? kAxis : kGridMajor);
    canvas.SetLineWidth((db == 0 ? 1.5 : 0.9) * unit);
    if (half) {
      canvas.MoveTo(centre.x + r, centre.y);
      // Clockwise on the picture from angle 0 to -pi is the upper half.
      canvas.Arc(centre.x, centre.y, r, -std::numbers::pi, 0);
      canvas.Stroke();
    } else {
      canvas.Circle(centre.x, centre.y, r);
      canvas.Stroke();
    }
  }
  if (half) {
    canvas.SetColour(kAxis);
    canvas.SetLineWidth(1.5 * unit);
    canvas.Line(centre.x - radius, centre.y, centre.x + radius, centre.y);
  }
  canvas.Restore();
}

void DrawPolarLabels(platform::VectorCanvas& canvas, Point centre, double radius, bool half,
                     double unit, LabelPlacer& placer) {
  const double height = 11 * unit;
  double span = half ? 180 : 330;
  for (double angle = 0; angle <= span; angle += 30) {
    Point at = OnCircle(centre, radius + 8 * unit, angle);
    double c = std::cos(angle * kDegree);
    double s = std::sin(angle * kDegree);
    Anchor anchor = c > 0.3 ? Anchor::kLeft : (c < -0.3 ? Anchor::kRight : Anchor::kCentre);
    // Below the middle of the text at the horizon, above it at the top, below at the bottom.
    double baseline = at.y + height / 2 - s * height / 2;
    if (half && (angle == 0 || angle == 180)) baseline = at.y - 3 * unit;
    placer.Draw(canvas, AngleText(angle), at.x, baseline, {height, anchor, 0, kAxis});
  }
  // Ring values under the horizontal line on the right, where the lobes of a dipole's
  // cuts leave room.
  for (double db : kRingsDb) {
    // The full circle's outer ring would meet its 0 degree label; it is plainly the peak.
    if (!half && db == 0) continue;
    double x = centre.x + radius * ArrlRadius(db);
    placer.Draw(canvas, ShortText(db), x, centre.y + 4 * unit + height,
                {height, Anchor::kCentre, 0, kAxis});
  }
}

using ToCanvas = Point (PolarLayout::*)(double, double) const;

// The cut as a closed outline through the centre, filled lightly, then stroked.
void DrawCut(platform::VectorCanvas& canvas, const PolarLayout& layout, ToCanvas map,
             const std::vector<PolarSample>& cut, Point centre, double unit) {
  std::vector<std::vector<Point>> pieces(1);
  for (const PolarSample& s : cut) {
    if (std::isnan(s.gainDbi) || !std::isfinite(s.angleDeg)) {
      if (!pieces.back().empty()) pieces.emplace_back();
      continue;
    }
    pieces.back().push_back((layout.*map)(s.angleDeg, s.gainDbi));
  }
  canvas.Save();
  platform::Colour fill = kTrace;
  fill.alpha = 0.10;
  canvas.SetColour(fill);
  for (const auto& piece : pieces) {
    if (piece.size() < 2) continue;
    canvas.MoveTo(centre.x, centre.y);
    for (const Point& p : piece) canvas.LineTo(p.x, p.y);
    canvas.ClosePath();
  }
  canvas.Fill();
  canvas.SetColour(kTrace);
  canvas.SetLineWidth(2.2 * unit);
  for (const auto& piece : pieces) {
    for (std::size_t k = 0; k < piece.size(); ++k) {
      if (k == 0) {
        canvas.MoveTo(piece[k].x, piece[k].y);
      } else {
        canvas.LineTo(piece[k].x, piece[k].y);
      }
    }
  }
  canvas.Stroke();
  canvas.Restore();
}

std::vector<Point> CutPoints(const PolarLayout& layout, ToCanvas map,
                             const std::vector<PolarSample>& cut) {
  std::vector<Point> points;
  for (const PolarSample& s : cut) {
    if (!std::isnan(s.gainDbi) && std::isfinite(s.angleDeg)) {
      points.push_back((layout.*map)(s.angleDeg, s.gainDbi));
    }
  }
  return points;
}

const PolarSample* Highest(const std::vector<PolarSample>& cut) {
  const PolarSample* best = nullptr;
  for (const PolarSample& s : cut) {
    if (!std::isfinite(s.gainDbi)) continue;
    if (best == nullptr || s.gainDbi > best->gainDbi) best = &s;
  }
  return best;
}

double CaptionsHeight(const PatternPlotData& data) {
  return kCaptionSpacing * static_cast<double>(AllCaptions(data).size());
}

}  // namespace

double ArrlRadius(double relativeDb) {
  if (std::isnan(relativeDb)) return 0;
  if (relativeDb >= 0) return 1;
  return std::pow(0.89, -relativeDb / 2);
}

Point PolarLayout::ElevationPoint(double elevationDeg, double gainDbi) const {
  return OnCircle(elevationCentre, elevationRadius * ArrlRadius(gainDbi - peakDbi), elevationDeg);
}

Point PolarLayout::AzimuthPoint(double azimuthDeg, double gainDbi) const {
  return OnCircle(azimuthCentre, azimuthRadius * ArrlRadius(gainDbi - peakDbi), azimuthDeg);
}

PolarLayout PatternPlotLayout(const PatternPlotData& data, double width, double height,
                              double textRow) {
  double unit = std::min(width, height) / 800;
  double top = (kTop + kAngleLabels) * unit;
  double bottom = height - (kAngleLabels + 10 + CaptionsHeight(data)) * unit;
  if (textRow > kCaptionSpacing * unit) {
    // A text row a caption line where the labels are terminal text (TextRowOf).
    bottom -= (textRow - kCaptionSpacing * unit) * static_cast<double>(AllCaptions(data).size());
  }
  double panel = width / 2;
  double radius = std::min((panel - 2 * (kSide + kAngleLabels) * unit) / 2, (bottom - top) / 2);
  radius = std::max(radius, 1.0);
  PolarLayout layout;
  layout.peakDbi = data.peakDbi;
  layout.azimuthRadius = radius;
  layout.azimuthCentre = {panel * 1.5, (top + bottom) / 2};
  // The half circle of the same radius, its middle level with the full circle's centre; its
  // ring labels then fit under the horizon line.
  layout.elevationRadius = radius;
  layout.elevationCentre = {panel * 0.5, layout.azimuthCentre.y + layout.elevationRadius / 2};
  return layout;
}

void DrawPatternPlot(platform::VectorCanvas& canvas, const PatternPlotData& data) {
  double unit = SizeUnit(canvas);
  PolarLayout layout = PatternPlotLayout(data, canvas.Width(), canvas.Height(), TextRowOf(canvas));
  DrawTitle(canvas, data.title, 36 * unit);
  double headings = 70 * unit;
  DrawLabel(canvas, "Elevation cut broadside to the wire", layout.elevationCentre.x, headings,
            {kCaptionHeight * unit, Anchor::kCentre, 0, kInk});
  DrawLabel(canvas,
            "Azimuth cut at " + AngleText(data.takeoffDeg) + " elevation (0" + kDegreeSign +
                " along the wire)",
            layout.azimuthCentre.x, headings, {kCaptionHeight * unit, Anchor::kCentre, 0, kInk});

  DrawPolarGrid(canvas, layout.elevationCentre, layout.elevationRadius, true, unit);
  DrawPolarGrid(canvas, layout.azimuthCentre, layout.azimuthRadius, false, unit);

  // The takeoff direction, dashed from the centre to the rim.
  canvas.Save();
  canvas.SetColour(kFair);
  canvas.SetLineWidth(1.3 * unit);
  canvas.SetDash(GuideDash(unit));
  Point rim = OnCircle(layout.elevationCentre, layout.elevationRadius, data.takeoffDeg);
  canvas.Line(layout.elevationCentre.x, layout.elevationCentre.y, rim.x, rim.y);
  canvas.Restore();

  std::vector<PolarSample> elevation = Completed(data.elevation, 90);
  std::vector<PolarSample> azimuth = ClosedCircle(Completed(data.azimuth, 180));
  DrawCut(canvas, layout, &PolarLayout::ElevationPoint, elevation, layout.elevationCentre, unit);
  DrawCut(canvas, layout, &PolarLayout::AzimuthPoint, azimuth, layout.azimuthCentre, unit);
  LabelPlacer placer;
  DrawPolarLabels(canvas, layout.elevationCentre, layout.elevationRadius, true, unit, placer);
  DrawPolarLabels(canvas, layout.azimuthCentre, layout.azimuthRadius, false, unit, placer);
  placer.ReservePolyline(CutPoints(layout, &PolarLayout::ElevationPoint, elevation), 4 * unit,
                         2 * unit);
  placer.ReservePolyline(CutPoints(layout, &PolarLayout::AzimuthPoint, azimuth), 4 * unit,
                         2 * unit);

  // The peak: marked where the data put it, stated in dBi.
  std::string peakText = FixedText(data.peakDbi, 2) + " dBi";
  Point peak = layout.ElevationPoint(data.takeoffDeg, data.peakDbi);
  DrawMark(canvas, peak, 4 * unit, kPoor);
  Point out = OnCircle({0, 0}, 1, data.takeoffDeg);
  placer.PlaceNear(canvas, peakText + " at " + AngleText(data.takeoffDeg), peak,
                   {{out.x, out.y},
                    {1, 0},
                    {-1, 0},
                    {0, -1},
                    {0, 1},
                    {-0.7071, -0.7071},
                    {0.7071, -0.7071},
                    {-out.x, -out.y}},
                   8 * unit, 12 * unit, kPoor);
  if (const PolarSample* best = Highest(azimuth)) {
    Point at = layout.AzimuthPoint(best->angleDeg, best->gainDbi);
    DrawMark(canvas, at, 4 * unit, kPoor);
    Point away = OnCircle({0, 0}, 1, best->angleDeg);
    placer.PlaceNear(canvas, FixedText(best->gainDbi, 2) + " dBi", at,
                     {{away.x, away.y}, {1, 0}, {-1, 0}, {0, 1}}, 8 * unit, 12 * unit, kPoor);
  }
  DrawCaptions(canvas, AllCaptions(data), 20 * unit);
}

}  // namespace dipole::chart
