// Draws each chart from synthetic data into /tmp (or the folder given), as PNG and SVG, to
// look at them: chart_demo [FOLDER]
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "analysis/swr.h"
#include "chart/pattern_plot.h"
#include "chart/smith_chart.h"
#include "chart/swr_plot.h"
#include "interchange/touchstone.h"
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
    trace.samples.push_back({f, dipole::interchange::ReflectionFromImpedance(
                                    DipoleImpedance(f, resonanceMHz, r0), 50)});
  }
  return trace;
}

// The program's SWR formula; infinite where it gives none (no positive resistance).
double Swr(std::complex<double> impedance) {
  std::optional<dipole::Real> swr =
      dipole::analysis::StandingWaveRatio({impedance.real(), impedance.imag()}, 50);
  return swr ? static_cast<double>(*swr) : std::numeric_limits<double>::infinity();
}

dipole::chart::SwrSeries SwrSweep(const std::string& label, double resonanceMHz, double r0) {
  dipole::chart::SwrSeries series;
  series.label = label;
  for (int k = 0; k <= 200; ++k) {
    double f = 13.0 + 0.01 * k;
    series.frequencyMHz.push_back(f);
    series.swr.push_back(Swr(DipoleImpedance(f, resonanceMHz, r0)));
  }
  return series;
}

// A half wave half a wavelength over a ground that reflects less at steep angles.
double ElevationGain(double elevationDeg) {
  double psi = elevationDeg * std::numbers::pi / 180;
  double rho = 1 - 0.3 * std::sin(psi);
  std::complex<double> factor = 1.0 - rho * std::polar(1.0, -2 * std::numbers::pi * std::sin(psi));
  return 2.15 + 20 * std::log10(std::max(std::abs(factor), 1e-6));
}

double ElementFactor(double fromWireRad) {
  double s = std::sin(fromWireRad);
  if (s < 1e-9) return 0;
  return std::cos(std::numbers::pi / 2 * std::cos(fromWireRad)) / s;
}

dipole::chart::PatternPlotData Pattern() {
  dipole::chart::PatternPlotData data;
  data.title = "Radiation pattern at 14.1 MHz";
  data.captions = {"Dipole 10.1 m at 10.6 m over average ground (0.005 S/m, 13)"};
  double peak = -1e9;
  double takeoff = 0;
  for (int k = 0; k <= 90; ++k) {
    double g = ElevationGain(k);
    data.elevation.push_back({double(k), k == 0 ? -std::numeric_limits<double>::infinity() : g});
    if (g > peak) {
      peak = g;
      takeoff = k;
    }
  }
  data.peakDbi = peak;
  data.takeoffDeg = takeoff;
  double t = takeoff * std::numbers::pi / 180;
  for (int k = 0; k <= 360; k += 2) {
    double phi = k * std::numbers::pi / 180;
    double fromWire = std::acos(std::cos(t) * std::cos(phi));
    double e = ElementFactor(fromWire);
    data.azimuth.push_back({double(k), peak + 20 * std::log10(std::max(e, 1e-6))});
  }
  return data;
}

// A wide sweep through several resonances: the dipole as an open-ended lossy line of
// 600 ohm (Schelkunoff's picture), resonant at 7 MHz.
std::complex<double> WideImpedance(double frequencyMHz) {
  double ratio = frequencyMHz / 7.0;
  std::complex<double> gammaL(0.117 * ratio, std::numbers::pi / 2 * ratio);
  return 600.0 / std::tanh(gammaL);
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
  smith.title = "Feed impedance 13 to 15 MHz";
  smith.captions = {"Dipole 10.1 m, 1 mm radius, 10 m over average ground (0.005 S/m, 13)"};
  smith.trace = SmithSweep("Model", 14.05, 68);
  auto drawSmith = [&](VectorCanvas& canvas) { DrawSmithChart(canvas, smith); };
  Write(folder / "chart_smith.png", dipole::chart::kSmithChartSize.width,
        dipole::chart::kSmithChartSize.height, drawSmith);
  Write(folder / "chart_smith.svg", dipole::chart::kSmithChartSize.width,
        dipole::chart::kSmithChartSize.height, drawSmith);
  smith.second = SmithSweep("Measured", 14.18, 58);
  Write(folder / "chart_smith_compare.png", dipole::chart::kSmithChartSize.width,
        dipole::chart::kSmithChartSize.height,
        [&](VectorCanvas& canvas) { DrawSmithChart(canvas, smith); });

  dipole::chart::SwrPlotData swr;
  swr.title = "SWR against frequency";
  swr.captions = smith.captions;
  swr.series = SwrSweep("Model", 14.05, 68);
  auto drawSwr = [&](VectorCanvas& canvas) { DrawSwrPlot(canvas, swr); };
  Write(folder / "chart_swr.png", dipole::chart::kSwrPlotSize.width,
        dipole::chart::kSwrPlotSize.height, drawSwr);
  Write(folder / "chart_swr.svg", dipole::chart::kSwrPlotSize.width,
        dipole::chart::kSwrPlotSize.height, drawSwr);
  swr.second = SwrSweep("Measured", 14.18, 58);
  Write(folder / "chart_swr_compare.png", dipole::chart::kSwrPlotSize.width,
        dipole::chart::kSwrPlotSize.height,
        [&](VectorCanvas& canvas) { DrawSwrPlot(canvas, swr); });

  dipole::chart::SwrPlotData wide;
  wide.title = "SWR 3 to 30 MHz";
  dipole::chart::SmithChartData wideSmith;
  wideSmith.title = "Feed impedance 3 to 30 MHz";
  for (int k = 0; k <= 540; ++k) {
    double f = 3 + 0.05 * k;
    wide.series.frequencyMHz.push_back(f);
    wide.series.swr.push_back(Swr(WideImpedance(f)));
    wideSmith.trace.samples.push_back(
        {f, dipole::interchange::ReflectionFromImpedance(WideImpedance(f), 50)});
  }
  Write(folder / "chart_swr_wide.png", dipole::chart::kSwrPlotSize.width,
        dipole::chart::kSwrPlotSize.height,
        [&](VectorCanvas& canvas) { DrawSwrPlot(canvas, wide); });
  Write(folder / "chart_smith_wide.png", dipole::chart::kSmithChartSize.width,
        dipole::chart::kSmithChartSize.height,
        [&](VectorCanvas& canvas) { DrawSmithChart(canvas, wideSmith); });

  dipole::chart::PatternPlotData pattern = Pattern();
  auto drawPattern = [&](VectorCanvas& canvas) { DrawPatternPlot(canvas, pattern); };
  Write(folder / "chart_pattern.png", dipole::chart::kPatternPlotSize.width,
        dipole::chart::kPatternPlotSize.height, drawPattern);
  Write(folder / "chart_pattern.svg", dipole::chart::kPatternPlotSize.width,
        dipole::chart::kPatternPlotSize.height, drawPattern);
  Write(folder / "chart_pattern_small.png", 480, 256, drawPattern);
  return 0;
}
