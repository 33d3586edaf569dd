// The Smith chart checked on its drawing: where the trace lands against the rim as drawn,
// the grid circles' geometry and clipping, the resonance marks.
#include "chart/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "interchange/touchstone.h"
#include "recording_canvas.h"

namespace dipole::chart {
namespace {

using testing::Drawn;
using testing::RecordingCanvas;
using testing::SameColour;

constexpr double kWidth = 800;
constexpr double kHeight = 880;

RecordingCanvas Draw(const SmithChartData& data) {
  RecordingCanvas canvas(kWidth, kHeight);
  DrawSmithChart(canvas, data);
  return canvas;
}

std::vector<const Drawn*> Find(const RecordingCanvas& canvas, Drawn::Kind kind,
                               const platform::Colour& colour) {
  std::vector<const Drawn*> found;
  for (const Drawn& d : canvas.drawn) {
    if (d.kind == kind && SameColour(d.colour, colour)) found.push_back(&d);
  }
  return found;
}

// The rim: the one unclipped stroked circle in the axis colour.
const Drawn* Rim(const RecordingCanvas& canvas) {
  for (const Drawn* d : Find(canvas, Drawn::kStroke, kAxis)) {
    if (d->IsCircle() && d->clips.empty()) return d;
  }
  return nullptr;
}

// The trace's line: the first heavy stroke in its colour (labels are light; the legend,
// drawn last, is heavy too).
const Drawn* TracePath(const RecordingCanvas& canvas, const platform::Colour& colour) {
  for (const Drawn* d : Find(canvas, Drawn::kStroke, colour)) {
    if (d->lineWidth > 2) return d;
  }
  return nullptr;
}

// The open's reflection is 1, the limit the finite formula cannot reach.
std::complex<double> Reflection(std::complex<double> impedance) {
  if (std::isinf(impedance.real())) return 1;
  return interchange::ReflectionFromImpedance(impedance, 50);
}

struct LoadCase {
  const char* name;
  std::complex<double> impedance;  // ohm, against 50
  double x;                        // where it must land, in rim radii from the centre
  double y;                        // (y down, as drawn)
};

TEST(SmithChart, LoadsLandWhereTheDrawnRimSaysTheyMust) {
  const double inf = std::numeric_limits<double>::infinity();
  const LoadCase cases[] = {
      {"matched load at the centre", {50, 0}, 0, 0},
      {"open at the right edge", {inf, 0}, 1, 0},
      {"short at the left edge", {0, 0}, -1, 0},
      {"inductive j50 at the top of the rim", {0, 50}, 0, -1},
      {"capacitive -j50 at the bottom of the rim", {0, -50}, 0, 1},
      {"j100 on the rim, upper right", {0, 100}, 0.6, -0.8},
      {"25 ohm on the real axis, SWR 2", {25, 0}, -1.0 / 3, 0},
  };
  SmithChartData data;
  double f = 1;
  for (const LoadCase& c : cases) {
    data.trace.samples.push_back({f++, Reflection(c.impedance)});
  }
  RecordingCanvas canvas = Draw(data);
  const Drawn* rim = Rim(canvas);
  ASSERT_NE(rim, nullptr);
  const auto& circle = rim->Circle();

  const Drawn* trace = TracePath(canvas, kTrace);
  ASSERT_NE(trace, nullptr);
  std::vector<Point> points = trace->Points();
  ASSERT_EQ(points.size(), std::size(cases));
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(points[k].x, circle.cx + cases[k].x * circle.radius, 1e-9) << cases[k].name;
    EXPECT_NEAR(points[k].y, circle.cy + cases[k].y * circle.radius, 1e-9) << cases[k].name;
  }
  // The layout the chart exposes is the one it drew.
  SmithLayout layout = SmithChartLayout(kWidth, kHeight);
  EXPECT_DOUBLE_EQ(layout.centre.x, circle.cx);
  EXPECT_DOUBLE_EQ(layout.centre.y, circle.cy);
  EXPECT_DOUBLE_EQ(layout.radius, circle.radius);
  EXPECT_EQ(canvas.OpenSaves(), 0u);
  EXPECT_EQ(canvas.unbalancedRestores, 0);
}

TEST(SmithChart, GridCirclesHaveTheirGeometryAndAreClippedToTheDisc) {
  RecordingCanvas canvas = Draw({});
  const Drawn* rim = Rim(canvas);
  ASSERT_NE(rim, nullptr);
  const auto& unit = rim->Circle();
  bool resistanceOne = false;      // r = 1: centre at gamma 1/2, radius 1/2
  bool reactanceOne = false;       // x = +1: centre at 1 + j, radius 1
  bool reactanceMinusTwo = false;  // x = -2: centre at 1 - j/2, radius 1/2
  std::vector<const Drawn*> grid = Find(canvas, Drawn::kStroke, kGridMajor);
  std::vector<const Drawn*> minor = Find(canvas, Drawn::kStroke, kGridMinor);
  grid.insert(grid.end(), minor.begin(), minor.end());
  ASSERT_GT(grid.size(), 20u);
  auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
  for (const Drawn* d : grid) {
    ASSERT_EQ(d->clips.size(), 1u);
    const testing::Path& clip = d->clips.front();
    ASSERT_EQ(clip.size(), 3u);
    EXPECT_TRUE(near(clip[1].arc.cx, unit.cx) && near(clip[1].arc.cy, unit.cy) &&
                near(clip[1].arc.radius, unit.radius));
    if (!d->IsCircle()) continue;
    const auto& c = d->Circle();
    double r = unit.radius;
    resistanceOne |= near(c.cx, unit.cx + r / 2) && near(c.cy, unit.cy) && near(c.radius, r / 2);
    reactanceOne |= near(c.cx, unit.cx + r) && near(c.cy, unit.cy - r) && near(c.radius, r);
    reactanceMinusTwo |=
        near(c.cx, unit.cx + r) && near(c.cy, unit.cy + r / 2) && near(c.radius, r / 2);
  }
  EXPECT_TRUE(resistanceOne);
  EXPECT_TRUE(reactanceOne);
  EXPECT_TRUE(reactanceMinusTwo);

  // The SWR 2 circle: |gamma| = 1/3 round the centre.
  bool swr2 = false;
  for (const Drawn* d : Find(canvas, Drawn::kStroke, kFair)) {
    swr2 |= d->IsCircle() && near(d->Circle().cx, unit.cx) && near(d->Circle().cy, unit.cy) &&
            near(d->Circle().radius, unit.radius / 3);
  }
  EXPECT_TRUE(swr2);
}

// A series-resonant load: R + jX with X rising through 0 between two samples.
SmithTrace SeriesResonance(const std::vector<std::pair<double, double>>& frequencyAndX) {
  SmithTrace trace;
  for (auto [f, x] : frequencyAndX) trace.samples.push_back({f, Reflection({60, x})});
  return trace;
}

TEST(SmithChart, ResonanceIsWhereTheReactanceChangesSignInterpolated) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> samples;
    std::vector<double> resonances;
  };
  const Case cases[] = {
      {"one crossing between samples", {{14.0, -20}, {14.1, 30}, {14.2, 80}}, {14.04}},
      {"none in the sweep", {{14.0, 10}, {14.1, 30}}, {}},
      {"down through zero (antiresonance side)", {{7.0, 40}, {7.2, -40}}, {7.1}},
      {"two crossings", {{1, -10}, {2, 10}, {3, -30}}, {1.5, 2.25}},
  };
  for (const Case& c : cases) {
    std::vector<double> found = ResonanceFrequencies(SeriesResonance(c.samples));
    ASSERT_EQ(found.size(), c.resonances.size()) << c.name;
    for (std::size_t k = 0; k < found.size(); ++k) {
      // Im(gamma) is not linear in X, so the crossing is near, not at, the X interpolation.
      EXPECT_NEAR(found[k], c.resonances[k],
                  0.01 * (c.samples.back().first - c.samples.front().first))
          << c.name;
    }
  }
}

TEST(SmithChart, MarksTheEndsAndTheResonanceOnTheTrace) {
  SmithChartData data;
  data.trace = SeriesResonance({{14.0, -20}, {14.1, 30}, {14.2, 80}});
  RecordingCanvas canvas = Draw(data);
  SmithLayout layout = SmithChartLayout(kWidth, kHeight);
  std::vector<Point> marks;
  for (const Drawn* d : Find(canvas, Drawn::kFill, kTrace)) {
    if (d->IsCircle()) marks.push_back({d->Circle().cx, d->Circle().cy});
  }
  ASSERT_EQ(marks.size(), 3u);
  Point first = layout.SmithPoint(data.trace.samples.front().gamma);
  Point last = layout.SmithPoint(data.trace.samples.back().gamma);
  EXPECT_NEAR(marks[0].x, first.x, 1e-9);
  EXPECT_NEAR(marks[0].y, first.y, 1e-9);
  EXPECT_NEAR(marks[1].y, layout.centre.y, 1e-9);  // the resonance is on the real axis
  EXPECT_GT(marks[1].x, layout.centre.x);          // 60 ohm: right of the centre
  EXPECT_NEAR(marks[2].x, last.x, 1e-9);
  EXPECT_NEAR(marks[2].y, last.y, 1e-9);
}

TEST(SmithChart, SecondTraceIsDashedInItsOwnColourAndGapsBreakTheLine) {
  SmithChartData data;
  data.trace = SeriesResonance({{14.0, -20}, {14.1, 30}});
  data.second = SeriesResonance({{14.0, -40}, {14.1, 10}});
  data.second->samples.insert(data.second->samples.begin() + 1,
                              {14.05, {std::numeric_limits<double>::quiet_NaN(), 0}});
  RecordingCanvas canvas = Draw(data);
  const Drawn* path = TracePath(canvas, kSecondTrace);
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(path->dash.empty());
  // Two pieces of one point each: a move, then a move, nothing joined across the gap.
  ASSERT_EQ(path->path.size(), 2u);
  EXPECT_EQ(path->path[0].kind, testing::PathElement::kMove);
  EXPECT_EQ(path->path[1].kind, testing::PathElement::kMove);
}

}  // namespace
}  // namespace dipole::chart
