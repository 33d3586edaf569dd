// The SWR plot: its bands, and where the curve, the guide lines and the shading are drawn.
#include "chart/swr_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "recording_canvas.h"

namespace dipole::chart {
namespace {

using testing::Drawn;
using testing::RecordingCanvas;
using testing::SameColour;

// Marks a sample with no usable SWR, which must end a band rather than be interpolated across.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The vectors are taken by value and moved into the series; entry k of one belongs to entry k of
// the other.
SwrSeries Series(std::vector<double> frequency, std::vector<double> swr) {
  return {"", std::move(frequency), std::move(swr)};
}

TEST(SwrBands, EndsAreInterpolatedAndGapsAndSweepEndsCloseThem) {
  struct Case {
    const char* name;
    SwrSeries series;
    std::vector<SwrBand> bands;
  };
  // Edges come from straight lines between samples. In the first case SWR falls from 3 to 1
  // between 1 and 2 MHz, so it meets 2 halfway, at 1.5. In the second it rises from 1.8 to 2.6,
  // giving 2 + 0.2 / 0.8 = 2.25. Beside a gap there is nothing to interpolate to, so the band ends
  // on the last good sample and may have no width, as {1, 1} does; after it, 1.5 to 3 gives 3 +
  // 0.5 / 1.5.
  const Case cases[] = {
      {"a V through 2 on both sides", Series({1, 2, 3, 4}, {3, 1, 1, 3}), {{1.5, 3.5}}},
      {"starting inside the band", Series({1, 2, 3}, {1.2, 1.8, 2.6}), {{1, 2.25}}},
      {"ending inside the band", Series({1, 2, 3}, {4, 2.5, 1.5}), {{2.5, 3}}},
      {"two dips", Series({1, 2, 3, 4, 5}, {3, 1, 3, 1, 3}), {{1.5, 2.5}, {3.5, 4.5}}},
      {"never below 2", Series({1, 2}, {2.5, 3}), {}},
      {"exactly 2 counts as inside", Series({1, 2, 3}, {3, 2, 3}), {{2, 2}}},
      {"a NaN splits a band without interpolating",
       Series({1, 2, 3, 4}, {1.5, kNaN, 1.5, 3}),
       {{1, 1}, {3, 3 + 1.0 / 3}}},
      {"an infinite SWR is a gap too",
       Series({1, 2, 3}, {1.5, std::numeric_limits<double>::infinity(), 1.5}),
       {{1, 1}, {3, 3}}},
  };
  for (const Case& c : cases) {
    std::vector<SwrBand> bands = SwrBands(c.series, 2);
    // Stops the test on a wrong count, because the loop below indexes both lists together.
    ASSERT_EQ(bands.size(), c.bands.size()) << c.name;
    for (std::size_t k = 0; k < bands.size(); ++k) {
      EXPECT_NEAR(bands[k].lowMHz, c.bands[k].lowMHz, 1e-12) << c.name;
      EXPECT_NEAR(bands[k].highMHz, c.bands[k].highMHz, 1e-12) << c.name;
    }
  }
}

// A parabola of 21 samples from 13 to 15 MHz, lowest at 14 with 1.2 and highest at both ends with
// 1.2 + 3 = 4.2. It dips below 2 once, so it has exactly one band.
SwrPlotData Sweep() {
  SwrPlotData data;
  data.title = "SWR";
  for (int k = 0; k <= 20; ++k) {
    double f = 13 + 0.1 * k;
    double d = f - 14;
    data.series.frequencyMHz.push_back(f);
    data.series.swr.push_back(1.2 + 3 * d * d);  // 2:1 band 14 -/+ sqrt(0.8/3)
  }
  return data;
}

TEST(SwrPlot, AxisTopIsTheNextRoundValueAboveTheDataOrTheOneAsked) {
  SwrPlotData data = Sweep();  // highest 4.2
  EXPECT_EQ(SwrPlotLayout(data, 1000, 640).swrTop, 5);
  // A single sample of 40 lifts the automatic top only to 10, so the top can lie below the data.
  // The explicit 3 that follows wins even though the data goes higher.
  data.series.swr[0] = 40;
  EXPECT_EQ(SwrPlotLayout(data, 1000, 640).swrTop, 10);
  data.swrTop = 3;
  EXPECT_EQ(SwrPlotLayout(data, 1000, 640).swrTop, 3);
}

// The expected positions come from SwrPlotLayout called with the same data and size as the
// drawing, so this checks that the drawing and the public layout agree.
TEST(SwrPlot, CurveGuidesAndBandAreDrawnWhereTheLayoutMapsThem) {
  SwrPlotData data = Sweep();
  RecordingCanvas canvas(1000, 640);
  DrawSwrPlot(canvas, data);
  SwrLayout layout = SwrPlotLayout(data, 1000, 640);
  EXPECT_DOUBLE_EQ(layout.lowMHz, 13);
  EXPECT_DOUBLE_EQ(layout.highMHz, 15);
  Point corner = layout.ToCanvas(13, 1);
  EXPECT_DOUBLE_EQ(corner.x, layout.left);
  EXPECT_DOUBLE_EQ(corner.y, layout.bottom);

  // The curve (the heavy stroke in its colour; labels are light): every sample at its mapped point,
  // clipped to the plot area.
  const Drawn* curve = nullptr;
  for (const Drawn& d : canvas.drawn) {
    // There is no break, so the last matching stroke is kept; the point count checked below
    // confirms that it is the curve.
    if (d.kind == Drawn::kStroke && SameColour(d.colour, kTrace) && d.lineWidth > 1.5) curve = &d;
  }
  ASSERT_NE(curve, nullptr);
  std::vector<Point> points = curve->Points();
  ASSERT_EQ(points.size(), data.series.swr.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    Point expected = layout.ToCanvas(data.series.frequencyMHz[k], data.series.swr[k]);
    EXPECT_NEAR(points[k].x, expected.x, 1e-9);
    EXPECT_NEAR(points[k].y, expected.y, 1e-9);
  }
  ASSERT_EQ(curve->clips.size(), 1u);
  std::vector<Point> clip;
  for (const auto& e : curve->clips.front()) {
    // A close element has no position of its own, and its zero point would count as a fifth
    // corner.
    if (e.kind != testing::PathElement::kClose) clip.push_back(e.point);
  }
  ASSERT_EQ(clip.size(), 4u);
  // Corners 0 and 2 are diagonal opposites, so these four values fix the whole rectangle.
  EXPECT_DOUBLE_EQ(clip[0].x, layout.left);
  EXPECT_DOUBLE_EQ(clip[0].y, layout.top);
  EXPECT_DOUBLE_EQ(clip[2].x, layout.right);
  EXPECT_DOUBLE_EQ(clip[2].y, layout.bottom);

  // The guide lines run across the plot at SWR 1.5, 2 and 3 in their colours.
  struct Guide {
    double swr;
    platform::Colour colour;
  };
  for (const Guide& guide : {Guide{1.5, kGood}, Guide{2, kFair}, Guide{3, kPoor}}) {
    double y = layout.ToCanvas(13, guide.swr).y;
    bool found = false;
    for (const Drawn& d : canvas.drawn) {
      std::vector<Point> line = d.Points();
      // Positions are compared exactly, so a guide has to be drawn from the same ToCanvas result;
      // a different formula could miss by a rounding error. Asking for two points keeps out label
      // strokes of another shape in the same colour.
      found |= d.kind == Drawn::kStroke && SameColour(d.colour, guide.colour) && line.size() == 2 &&
               line[0].y == y && line[1].y == y && line[0].x == layout.left &&
               line[1].x == layout.right;
    }
    EXPECT_TRUE(found) << "SWR " << guide.swr;
  }

  // The 2:1 band shaded from edge to edge of the band, over the full height.
  std::vector<SwrBand> bands = SwrBands(data.series, 2);
  ASSERT_EQ(bands.size(), 1u);
  const Drawn* shade = nullptr;
  for (const Drawn& d : canvas.drawn) {
    if (d.kind == Drawn::kFill && SameColour(d.colour, kBandFill)) shade = &d;
  }
  ASSERT_NE(shade, nullptr);
  std::vector<Point> box = shade->Points();
  ASSERT_EQ(box.size(), 4u);
  // Corners 0 and 1 run along the top from the low to the high edge, and corner 2 is on the
  // bottom. The edges are the interpolated ones, about 13.48 and 14.52 MHz, not the nearest
  // samples.
  EXPECT_NEAR(box[0].x, layout.ToCanvas(bands[0].lowMHz, 1).x, 1e-9);
  EXPECT_NEAR(box[1].x, layout.ToCanvas(bands[0].highMHz, 1).x, 1e-9);
  EXPECT_NEAR(box[0].y, layout.top, 1e-9);
  EXPECT_NEAR(box[2].y, layout.bottom, 1e-9);
  EXPECT_EQ(canvas.OpenSaves(), 0u);
}

TEST(SwrPlot, MeasuredOverlayIsDashedAndWidensTheFrequencyAxis) {
  SwrPlotData data = Sweep();
  data.series.label = "Model";
  // These samples reach half a megahertz beyond the model's 13 to 15 at each end, so the axis must
  // take the lowest and highest of both series.
  data.second = Series({12.5, 14, 15.5}, {3, 1.1, 3});
  data.second->label = "Measured";
  SwrLayout layout = SwrPlotLayout(data, 1000, 640);
  EXPECT_DOUBLE_EQ(layout.lowMHz, 12.5);
  EXPECT_DOUBLE_EQ(layout.highMHz, 15.5);
  RecordingCanvas canvas(1000, 640);
  DrawSwrPlot(canvas, data);
  const Drawn* measured = nullptr;
  for (const Drawn& d : canvas.drawn) {
    // The curve has one point per sample, so asking for three tells it from other heavy strokes in
    // this colour.
    if (d.kind == Drawn::kStroke && SameColour(d.colour, kSecondTrace) && d.lineWidth > 1.5 &&
        d.Points().size() == 3) {
      measured = &d;
    }
  }
  ASSERT_NE(measured, nullptr);
  EXPECT_FALSE(measured->dash.empty());
}

}  // namespace
}  // namespace dipole::chart
