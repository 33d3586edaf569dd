// Each chart as SVG is a well-formed document an XML parser reads, of the asked size, with
// its drawing in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "chart/pattern_plot.h"
#include "chart/smith_chart.h"
#include "chart/swr_plot.h"
#include "platform/cairo_canvas.h"
#include "support/paths.h"

namespace dipole::chart {
namespace {

// Python's ElementTree parses the file; the root must be an SVG of the given size holding
// at least `paths` path elements.
void ExpectParsedSvg(const std::string& name, double width, double height,
                     const std::function<void(platform::VectorCanvas&)>& draw, int paths) {
  auto dir = dipole::testing::FreshTempDir();
  auto file = dir / (name + ".svg");
  std::ofstream(file, std::ios::binary)
      << platform::RenderVector(platform::FormatForPath(file), width, height, draw);
  std::ofstream(dir / "check.py") << R"(import sys, xml.etree.ElementTree as ET
ns = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == ns + 'svg', root.tag
assert root.get('width') == sys.argv[2] + 'px', root.get('width')
assert root.get('height') == sys.argv[3] + 'px', root.get('height')
count = len(root.findall('.//' + ns + 'path'))
assert count >= int(sys.argv[4]), count
)";
  std::string command = "python3 " + (dir / "check.py").string() + " " + file.string() + " " +
                        std::to_string(static_cast<int>(width)) + " " +
                        std::to_string(static_cast<int>(height)) + " " + std::to_string(paths);
  EXPECT_EQ(std::system(command.c_str()), 0) << name << ": " << command;
}

TEST(ChartSvg, EachChartParsesAsAnSvgDocument) {
  PatternPlotData pattern;
  pattern.title = "Pattern";
  pattern.peakDbi = 7.5;
  pattern.takeoffDeg = 30;
  for (int k = 0; k <= 90; k += 10) pattern.elevation.push_back({double(k), 7.5 - (90 - k) / 10.0});
  for (int k = 0; k <= 180; k += 10) pattern.azimuth.push_back({double(k), 7.5 - k / 30.0});
  ExpectParsedSvg(
      "pattern", 1200, 640, [&](platform::VectorCanvas& c) { DrawPatternPlot(c, pattern); }, 20);

  SmithChartData smith;
  smith.title = "Smith <&> \"chart\"";  // text is strokes, so no markup can leak into the file
  smith.trace.samples = {{14, {0.2, -0.1}}, {14.1, {0.1, 0.05}}, {14.2, {0.3, 0.2}}};
  ExpectParsedSvg(
      "smith", 800, 880, [&](platform::VectorCanvas& c) { DrawSmithChart(c, smith); }, 20);

  SwrPlotData swr;
  swr.series = {"", {14, 14.1, 14.2}, {2.5, 1.2, 2.5}};
  ExpectParsedSvg(
      "swr", 1000, 640, [&](platform::VectorCanvas& c) { DrawSwrPlot(c, swr); }, 10);
}

}  // namespace
}  // namespace dipole::chart
