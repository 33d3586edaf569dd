// The text side of the platform on the paths a run repeats: the rule file is read for
// every solve, the results file written once and read twice, the free-memory line painted
// after every allocation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/read_numbers.h"
#include "platform/terminal/screen_painter.h"
#include "platform/text_file.h"

namespace {

namespace fs = std::filesystem;
using dipole::Real;
using dipole::platform::TextInputFile;
using dipole::platform::TextOutputFile;

fs::path BenchDir() {
  auto dir = fs::temp_directory_path() / ("dipole-text-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

void WriteResults(const fs::path& path) {
  TextOutputFile file(path);
  file.WriteLine(".6,.8,9,4,1,1,4,2,2,1.25,1.2,1.2,1.2,ON");
  file.WriteLine("DIPOLE ABOVE GROUND:  Zin vs LENGTH   3 MODES");
  file.WriteLine("F=14.2 MHz   SIG=.005 mhos/m   EpsR=13   A=1 cm   H=10 m");
  file.WriteLine("End-to-End Length (meters)");
  file.WriteLine("Ohms    Solid: Resistance (R)    Dashed: Reactance (X)");
  file.WriteLine("      L         R         X      ");
  for (int row = 0; row < 101; ++row) file.WriteLine("   5.1500    12.1586  -535.4908");
  file.Close();
}

void BM_ReadGaussRuleFile(benchmark::State& state) {
  fs::path path = fs::path(DIPOLE_SOURCE_DIR) / "data" / "GAUSS32.DAT";
  for (auto _ : state) {
    TextInputFile file(path);
    Real sum = 0;
    for (int i = 0; i < 32; ++i) sum += file.ReadNumber();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadGaussRuleFile);

void BM_ReadResultsFile(benchmark::State& state) {
  fs::path path = BenchDir() / "KERVANO.DAT";
  WriteResults(path);
  for (auto _ : state) {
    TextInputFile file(path);
    for (int i = 0; i < 13; ++i) file.ReadNumber();
    for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(file.ReadText());
    Real sum = 0;
    while (!file.AtEnd()) sum += file.ReadNumber(true);
    benchmark::DoNotOptimize(sum);
  }
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_ReadResultsFile);

// Includes the fsync and the rename of the safe write.
void BM_WriteResultsFile(benchmark::State& state) {
  fs::path path = BenchDir() / "KERVANO.DAT";
  for (auto _ : state) WriteResults(path);
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_WriteResultsFile)->Unit(benchmark::kMillisecond);

void BM_ParseEntryLine(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(dipole::platform::ParseNumbers("14.2, 5, 20, 1", 4));
  }
}
BENCHMARK(BM_ParseEntryLine);

// The free-memory line rewritten with a new value, as after every point.
void BM_PaintFreeMemoryLine(benchmark::State& state) {
  dipole::platform::TextScreen screen;
  dipole::platform::terminal::ScreenPainter painter;
  painter.Paint(screen, false);
  int step = 0;
  for (auto _ : state) {
    screen.MoveCursor(4, 1);
    screen.Write(step++ % 2 ? "Free Memory 640.00 K" : "Free Memory 631.25 K");
    benchmark::DoNotOptimize(painter.Paint(screen, false));
  }
}
BENCHMARK(BM_PaintFreeMemoryLine);

}  // namespace

BENCHMARK_MAIN();
