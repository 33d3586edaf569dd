// Drawing each chart into an encoded file in memory (no disk): a 201-point SWR sweep, a
// 101-point Smith chart, both pattern cuts at 1 degree. PNG at the default sizes (Cairo's
// rasterising and zlib), and SVG (the document text). The charts are drawn once per command,
// so anything under a few tens of milliseconds is invisible next to the process start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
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

std::complex<double> Impedance(double f) {
  double ratio = f / 14.05;
  return {68 * ratio * ratio, 520 * (ratio - 1 / ratio)};
}

// The program's SWR formula; infinite where it gives none (no positive resistance).
double Swr(std::complex<double> impedance) {
  std::optional<dipole::Real> swr =
      dipole::analysis::StandingWaveRatio({impedance.real(), impedance.imag()}, 50);
  return swr ? static_cast<double>(*swr) : std::numeric_limits<double>::infinity();
}

dipole::chart::SwrPlotData SwrData() {
  dipole::chart::SwrPlotData data;
  data.title = "SWR against frequency";
  for (int k = 0; k <= 200; ++k) {
    double f = 13 + 0.01 * k;
    data.series.frequencyMHz.push_back(f);
    data.series.swr.push_back(Swr(Impedance(f)));
  }
  return data;
}

dipole::chart::SmithChartData Smith() {
  dipole::chart::SmithChartData data;
  data.title = "Feed impedance";
  for (int k = 0; k <= 100; ++k) {
    double f = 13 + 0.02 * k;
    data.trace.samples.push_back(
        {f, dipole::interchange::ReflectionFromImpedance(Impedance(f), 50)});
  }
  return data;
}

dipole::chart::PatternPlotData Pattern() {
  constexpr double kPi = std::numbers::pi;
  dipole::chart::PatternPlotData data;
  data.title = "Radiation pattern";
  data.peakDbi = 8.17;
  data.takeoffDeg = 30;
  for (int k = 0; k <= 180; ++k) {
    double factor = std::abs(2 * std::sin(kPi * std::sin(k * kPi / 180)));
    data.elevation.push_back({double(k), 2.15 + 20 * std::log10(factor)});
  }
  for (int k = 0; k <= 360; ++k) {
    double fromWire = std::acos(std::cos(kPi / 6) * std::cos(k * kPi / 180));
    double element =
        std::sin(fromWire) > 1e-9 ? std::cos(kPi / 2 * std::cos(fromWire)) / std::sin(fromWire) : 0;
    data.azimuth.push_back({double(k), data.peakDbi + 20 * std::log10(std::abs(element))});
  }
  return data;
}

template <typename Data, void (*Draw)(VectorCanvas&, const Data&)>
void Render(benchmark::State& state, const Data& data, VectorFormat format, double width,
            double height) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string file = dipole::platform::RenderVector(
        format, width, height, [&](VectorCanvas& canvas) { Draw(canvas, data); });
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SwrPlotPng(benchmark::State& state) {
  Render<dipole::chart::SwrPlotData, dipole::chart::DrawSwrPlot>(
      state, SwrData(), VectorFormat::kPng, dipole::chart::kSwrPlotSize.width,
      dipole::chart::kSwrPlotSize.height);
}
void BM_SwrPlotSvg(benchmark::State& state) {
  Render<dipole::chart::SwrPlotData, dipole::chart::DrawSwrPlot>(
      state, SwrData(), VectorFormat::kSvg, dipole::chart::kSwrPlotSize.width,
      dipole::chart::kSwrPlotSize.height);
}
void BM_SmithChartPng(benchmark::State& state) {
  Render<dipole::chart::SmithChartData, dipole::chart::DrawSmithChart>(
      state, Smith(), VectorFormat::kPng, dipole::chart::kSmithChartSize.width,
      dipole::chart::kSmithChartSize.height);
}
void BM_SmithChartSvg(benchmark::State& state) {
  Render<dipole::chart::SmithChartData, dipole::chart::DrawSmithChart>(
      state, Smith(), VectorFormat::kSvg, dipole::chart::kSmithChartSize.width,
      dipole::chart::kSmithChartSize.height);
}
void BM_PatternPlotPng(benchmark::State& state) {
  Render<dipole::chart::PatternPlotData, dipole::chart::DrawPatternPlot>(
      state, Pattern(), VectorFormat::kPng, dipole::chart::kPatternPlotSize.width,
      dipole::chart::kPatternPlotSize.height);
}
void BM_PatternPlotSvg(benchmark::State& state) {
  Render<dipole::chart::PatternPlotData, dipole::chart::DrawPatternPlot>(
      state, Pattern(), VectorFormat::kSvg, dipole::chart::kPatternPlotSize.width,
      dipole::chart::kPatternPlotSize.height);
}
BENCHMARK(BM_SwrPlotPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwrPlotSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmithChartPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmithChartSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPlotPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternPlotSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
