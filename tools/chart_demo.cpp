// Draws each chart from synthetic data into /tmp (or the folder given), as PNG and SVG, to
// look at them: chart_demo [FOLDER]
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "chart/smith_chart.h"
#include "chart/swr_plot.h"
#include "platform/cairo_canvas.h"

namespace {

using dipole::platform::VectorCanvas;
using dipole::platform::VectorFormat;

// A series-resonant feed impedance, roughly a 20 m half wave over ground.
std::complex<double> DipoleImpedance(double frequencyMHz, double resonanceMHz, double r0) {
  double ratio = frequencyMHz / resonanceMHz;
  return {r0 * ratio * ratio, 520 * (ratio - 1 / ratio)};
}

dipole::chart::SmithTrace SmithSweep(const std::string& label, double resonanceMHz, double r0) {
  dipole::chart::SmithTrace trace;
  trace.label = label;
  for (int k = 0; k <= 100; ++k) {
    double f = 13.0 + 0.02 * k;
    trace.samples.push_back(
        {f, dipole::chart::ReflectionCoefficient(DipoleImpedance(f, resonanceMHz, r0), 50)});
  }
  return trace;
}

dipole::chart::SwrSeries SwrSweep(const std::string& label, double resonanceMHz, double r0) {
  dipole::chart::SwrSeries series;
  series.label = label;
  for (int k = 0; k <= 200; ++k) {
    double f = 13.0 + 0.01 * k;
    double g =
        std::abs(dipole::chart::ReflectionCoefficient(DipoleImpedance(f, resonanceMHz, r0), 50));
    series.frequencyMHz.push_back(f);
    series.swr.push_back((1 + g) / (1 - g));
  }
  return series;
}

void Write(const std::filesystem::path& path, double width, double height,
           const std::function<void(VectorCanvas&)>& draw) {
  std::string bytes =
      dipole::platform::RenderVector(dipole::platform::FormatForPath(path), width, height, draw);
  std::ofstream(path, std::ios::binary) << bytes;
  std::cout << path.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";

  dipole::chart::SmithChartData smith;
  smith.title = "Feed impedance, 13 to 15 MHz";
  smith.captions = {"Dipole 10.1 m, 1 mm radius, 10 m over average ground (0.005 S/m, 13)"};
  smith.trace = SmithSweep("Model", 14.05, 68);
  auto drawSmith = [&](VectorCanvas& canvas) { DrawSmithChart(canvas, smith); };
  Write(folder / "chart_smith.png", 800, 880, drawSmith);
  Write(folder / "chart_smith.svg", 800, 880, drawSmith);
  smith.second = SmithSweep("Measured", 14.18, 58);
  Write(folder / "chart_smith_compare.png", 800, 880,
        [&](VectorCanvas& canvas) { DrawSmithChart(canvas, smith); });

  dipole::chart::SwrPlotData swr;
  swr.title = "SWR against frequency";
  swr.captions = smith.captions;
  swr.series = SwrSweep("Model", 14.05, 68);
  auto drawSwr = [&](VectorCanvas& canvas) { DrawSwrPlot(canvas, swr); };
  Write(folder / "chart_swr.png", 1000, 640, drawSwr);
  Write(folder / "chart_swr.svg", 1000, 640, drawSwr);
  swr.second = SwrSweep("Measured", 14.18, 58);
  Write(folder / "chart_swr_compare.png", 1000, 640,
        [&](VectorCanvas& canvas) { DrawSwrPlot(canvas, swr); });
  return 0;
}
