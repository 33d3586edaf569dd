// The polar pattern plots: the ARRL grid's radius law, where the cuts and the peak land on
// the drawing, and the whole picture against a reviewed golden PNG.
// DIPOLE_UPDATE_GOLDEN=1 rewrites the golden picture (look at it before committing).
#include "chart/pattern_plot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cairo_canvas.h"
#include "recording_canvas.h"
#include "support/paths.h"

namespace dipole::chart {
namespace {

using testing::Drawn;
using testing::RecordingCanvas;
using testing::SameColour;

constexpr double kPi = std::numbers::pi;

// A half wave half a wavelength over a perfect ground: the image doubles the field at
// sin(elevation) = 1/2 (peak at 30 degrees, 6 dB over free space) and nulls it at the
// horizon; the azimuth cut at 30 degrees is the half wave's element factor.
PatternPlotData HalfWaveOverPerfectGround() {
  PatternPlotData data;
  data.title = "Half wave 0.5 wavelength up";
  data.peakDbi = 2.15 + 20 * std::log10(2.0);
  data.takeoffDeg = 30;
  for (int k = 0; k <= 90; k += 2) {
    double factor = std::abs(2 * std::sin(kPi * std::sin(k * kPi / 180)));
    data.elevation.push_back({double(k), 2.15 + 20 * std::log10(factor)});
  }
  // Whole steps short of 360, as the pattern library gives the azimuth cut.
  for (int k = 0; k < 360; k += 5) {
    double fromWire = std::acos(std::cos(kPi / 6) * std::cos(k * kPi / 180));
    double element = std::cos(kPi / 2 * std::cos(fromWire)) / std::sin(fromWire);
    data.azimuth.push_back({double(k), data.peakDbi + 20 * std::log10(std::abs(element))});
  }
  return data;
}

TEST(ArrlRadius, FallsToPoint89ForEachTwoDecibels) {
  struct Case {
    double db;
    double radius;
  };
  for (Case c : {Case{0, 1}, Case{-2, 0.89}, Case{-4, 0.89 * 0.89}, Case{-3, std::pow(0.89, 1.5)},
                 Case{-30, std::pow(0.89, 15)}, Case{1, 1},
                 Case{-std::numeric_limits<double>::infinity(), 0}}) {
    EXPECT_NEAR(ArrlRadius(c.db), c.radius, 1e-12) << c.db << " dB";
  }
}

// The heavy stroke in the trace colour for each cut, in drawing order (elevation first).
std::vector<const Drawn*> Cuts(const RecordingCanvas& canvas) {
  std::vector<const Drawn*> cuts;
  for (const Drawn& d : canvas.drawn) {
    if (d.kind == Drawn::kStroke && SameColour(d.colour, kTrace) && d.lineWidth > 1.5) {
      cuts.push_back(&d);
    }
  }
  return cuts;
}

TEST(PatternPlot, CutsLandOnTheGridByAngleAndRelativeGain) {
  PatternPlotData data = HalfWaveOverPerfectGround();
  RecordingCanvas canvas(1200, 640);
  DrawPatternPlot(canvas, data);
  PolarLayout layout = PatternPlotLayout(data, 1200, 640);
  std::vector<const Drawn*> cuts = Cuts(canvas);
  ASSERT_EQ(cuts.size(), 2u);

  // Elevation: given 0..90, drawn 0..180 mirrored about the zenith.
  std::vector<Point> elevation = cuts[0]->Points();
  ASSERT_EQ(elevation.size(), 2 * data.elevation.size() - 1);
  Point centre = layout.elevationCentre;
  double radius = layout.elevationRadius;
  for (std::size_t k = 0; k < data.elevation.size(); ++k) {
    const PolarSample& s = data.elevation[k];
    Point p = elevation[k];
    Point mirror = elevation[elevation.size() - 1 - k];
    double r = radius * ArrlRadius(s.gainDbi - data.peakDbi);
    EXPECT_NEAR(p.x, centre.x + r * std::cos(s.angleDeg * kPi / 180), 1e-9) << s.angleDeg;
    EXPECT_NEAR(p.y, centre.y - r * std::sin(s.angleDeg * kPi / 180), 1e-9) << s.angleDeg;
    EXPECT_NEAR(mirror.x - centre.x, centre.x - p.x, 1e-9) << s.angleDeg;
    EXPECT_NEAR(mirror.y, p.y, 1e-9) << s.angleDeg;
    EXPECT_LE(p.y, centre.y + 1e-9);  // above the horizon line
  }
  // The horizon is a null: at the centre.
  EXPECT_NEAR(elevation.front().x, centre.x, 1e-9);

  // Azimuth: 0 degrees (along the wire) to the right, broadside (90) straight up, on the
  // outer ring there because that is the peak.
  std::vector<Point> azimuth = cuts[1]->Points();
  // Closed: back to the first point, no gap at 0 degrees.
  ASSERT_EQ(azimuth.size(), data.azimuth.size() + 1);
  EXPECT_NEAR(azimuth.back().x, azimuth.front().x, 1e-9);
  EXPECT_NEAR(azimuth.back().y, azimuth.front().y, 1e-9);
  Point broadside = azimuth[90 / 5];
  EXPECT_NEAR(broadside.x, layout.azimuthCentre.x, 1e-9);
  EXPECT_NEAR(broadside.y, layout.azimuthCentre.y - layout.azimuthRadius, 1e-6);
  Point alongWire = azimuth[0];
  EXPECT_GT(alongWire.x, layout.azimuthCentre.x);
  EXPECT_NEAR(alongWire.y, layout.azimuthCentre.y, 1e-9);
}

TEST(PatternPlot, PeakIsMarkedAtTheTakeoffAngleOnTheOuterRing) {
  PatternPlotData data = HalfWaveOverPerfectGround();
  RecordingCanvas canvas(1200, 640);
  DrawPatternPlot(canvas, data);
  PolarLayout layout = PatternPlotLayout(data, 1200, 640);
  std::vector<Point> marks;
  for (const Drawn& d : canvas.drawn) {
    if (d.kind == Drawn::kFill && SameColour(d.colour, kPoor) && d.IsCircle()) {
      marks.push_back({d.Circle().cx, d.Circle().cy});
    }
  }
  ASSERT_EQ(marks.size(), 2u);
  Point takeoff = {layout.elevationCentre.x + layout.elevationRadius * std::cos(kPi / 6),
                   layout.elevationCentre.y - layout.elevationRadius * std::sin(kPi / 6)};
  EXPECT_NEAR(marks[0].x, takeoff.x, 1e-9);
  EXPECT_NEAR(marks[0].y, takeoff.y, 1e-9);
  EXPECT_NEAR(marks[1].y, layout.azimuthCentre.y - layout.azimuthRadius, 1e-6);
}

struct Rgb {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<unsigned char> pixels;
};

Rgb Decode(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Rgb decoded;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_RGB;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode: " << image.message;
  }
  return decoded;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(PatternPlot, SmallPictureMatchesTheReviewedGoldenPixelForPixel) {
  const auto golden = dipole::testing::FixtureDir() / "chart" / "pattern_480x256.png";
  PatternPlotData data = HalfWaveOverPerfectGround();
  std::string png =
      platform::RenderVector(platform::VectorFormat::kPng, 480, 256,
                             [&](platform::VectorCanvas& c) { DrawPatternPlot(c, data); });
  if (std::getenv("DIPOLE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << png;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  Rgb expected = Decode(ReadAll(golden));
  Rgb actual = Decode(png);
  ASSERT_EQ(actual.width, 480u);
  ASSERT_EQ(actual.height, 256u);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  std::size_t differing = 0;
  std::size_t first = actual.pixels.size();
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    if (actual.pixels[i] == expected.pixels[i]) continue;
    ++differing;
    if (first == actual.pixels.size()) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first at x " << (first / 3) % 480 << " y " << first / 3 / 480
                           << " differs from " << golden;
}

}  // namespace
}  // namespace dipole::chart
