// The graphics screen's hot paths: the line primitive, the views' scaling, the terminal
// pictures.
#include <benchmark/benchmark.h>

#include "platform/framebuffer.h"
#include "platform/views/area_scale.h"
#include "platform/views/braille_view.h"
#include "platform/views/chafa_view.h"

namespace {

using dipole::platform::DrawSegment;
using dipole::platform::Framebuffer;

// Corner to corner of the 640 x 480 screen: 640 pixels.
void BM_DrawSegmentFullScreenDiagonal(benchmark::State& state) {
  Framebuffer frame(640, 480);
  const uint16_t style = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) {
    DrawSegment(frame, 0, 0, 639, 479, style);
    benchmark::DoNotOptimize(frame.Data().data());
  }
  state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_DrawSegmentFullScreenDiagonal)->Arg(0xFFFF)->Arg(0xCCCC);

// The longest segment there is: across the whole 16-bit range, almost all of it clipped.
void BM_DrawSegmentAcrossTheSixteenBitRange(benchmark::State& state) {
  Framebuffer frame(640, 480);
  for (auto _ : state) {
    DrawSegment(frame, -32768, -32768, 32767, 32767, 0xFFFF);
    benchmark::DoNotOptimize(frame.Data().data());
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_DrawSegmentAcrossTheSixteenBitRange);

Framebuffer BusyScreen() {
  Framebuffer frame(640, 480);
  for (int i = 0; i < 480; i += 7) DrawSegment(frame, 0, i, 639, 479 - i, 0xCCCC);
  return frame;
}

void BM_RenderBraille640x480(benchmark::State& state) {
  Framebuffer frame = BusyScreen();
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::string out = dipole::platform::views::RenderBraille(frame, rows, columns);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderBraille640x480)->Args({24, 80})->Args({60, 200});

// chafa's braille symbols with text written over them (a note per scale number's worth).
void BM_RenderSymbols640x480(benchmark::State& state) {
  Framebuffer frame = BusyScreen();
  for (int i = 0; i < 20; ++i) {
    frame.AddNote({4, static_cast<dipole::Real>(20 * i), static_cast<dipole::Real>(20 * i + 8), 8,
                   " 518.17"});
  }
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::string out = dipole::platform::views::RenderSymbols(frame, rows, columns);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderSymbols640x480)->Args({25, 80})->Args({60, 200});

// The sixel image of the whole screen, pixel for pixel.
void BM_RenderSixel640x480(benchmark::State& state) {
  Framebuffer frame = BusyScreen();
  for (auto _ : state) {
    std::string out = dipole::platform::views::RenderPixels(
        frame, dipole::platform::views::TerminalPicture::kSixel, 25, 80, {});
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderSixel640x480);

// The window's picture at 80% of a 1024 x 768 desktop.
void BM_ScaleForWindow(benchmark::State& state) {
  Framebuffer frame = BusyScreen();
  for (auto _ : state) {
    auto dots = dipole::platform::views::ScaleByArea(frame, {819, 614});
    benchmark::DoNotOptimize(dots.data());
  }
}
BENCHMARK(BM_ScaleForWindow);

}  // namespace

BENCHMARK_MAIN();
