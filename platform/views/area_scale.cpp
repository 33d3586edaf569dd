/*
 * Scales a framebuffer to a dot grid in two passes and works out the largest 4:3 grid for an area.
 * ScaleByArea first ORs the pixels across each source row into `narrowed`, then ORs those rows
 * down into the result. Spans gives both passes the source range behind each output column or row,
 * so the same code shrinks and enlarges.
 */
#include "platform/views/area_scale.h"

#include <algorithm>
#include <cmath>

namespace dipole::platform::views {
namespace {

struct Span {
  int from = 0;
  int to = 0;  // one past the last
};

// The source pixels behind each of `count` dots over `source` pixels; never empty.
std::vector<Span> Spans(int source, int count) {
  std::vector<Span> spans(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The product is taken in long long so that it cannot overflow int. Neighbouring spans share
    // their bounds: 5 pixels over 2 dots give [0,2) and [2,5).
    int from = static_cast<int>(static_cast<long long>(i) * source / count);
    int to = static_cast<int>(static_cast<long long>(i + 1) * source / count);
    // When enlarging, `to` can equal `from`, and the max widens the span to one pixel: 2 pixels
    // over 4 dots read pixels 0, 0, 1, 1.
    spans[static_cast<std::size_t>(i)] = {from, std::max(to, from + 1)};
  }
  return spans;
}

}  // namespace

std::vector<uint8_t> ScaleByArea(const Framebuffer& frame, GridSize size) {
  const int w = std::max(size.width, 0);
  const int h = std::max(size.height, 0);
  std::vector<uint8_t> dots(static_cast<std::size_t>(w) * h, 0);
  const int sw = frame.width();
  const int sh = frame.height();
  if (w == 0 || h == 0 || sw <= 0 || sh <= 0) return dots;

  // Columns first, then rows: each source pixel is read once.
  std::vector<Span> columns = Spans(sw, w);
  std::vector<Span> rows = Spans(sh, h);
  const std::vector<uint8_t>& pixels = frame.Data();
  std::vector<uint8_t> narrowed(static_cast<std::size_t>(w) * sh, 0);
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * sw;
    uint8_t* out = narrowed.data() + static_cast<std::size_t>(y) * w;
    for (int i = 0; i < w; ++i) {
      const Span& span = columns[static_cast<std::size_t>(i)];
      out[i] = std::any_of(row + span.from, row + span.to, [](uint8_t p) { return p != 0; });
    }
  }
  for (int j = 0; j < h; ++j) {
    uint8_t* out = dots.data() + static_cast<std::size_t>(j) * w;
    const Span& span = rows[static_cast<std::size_t>(j)];
    for (int y = span.from; y < span.to; ++y) {
      const uint8_t* in = narrowed.data() + static_cast<std::size_t>(y) * w;
      for (int i = 0; i < w; ++i) out[i] |= in[i];
    }
  }
  return dots;
}

GridSize FitFourByThree(GridSize area, double dotAspect) {
  if (area.width <= 0 || area.height <= 0) return {0, 0};
  // Height in dots of a 4:3 picture as wide as the area.
  double heightForWidth = area.width * 3.0 / (4.0 * dotAspect);
  if (heightForWidth <= area.height) {
    return {area.width, std::max(1, static_cast<int>(std::lround(heightForWidth)))};
  }
  // The height is the limit here: an 80 x 25 area with dotAspect 2 would need 30 rows, so the
  // width becomes 25 * 4 * 2 / 3, rounded to 67.
  double widthForHeight = area.height * 4.0 * dotAspect / 3.0;
  int width = std::clamp(static_cast<int>(std::lround(widthForHeight)), 1, area.width);
  return {width, area.height};
}

}  // namespace dipole::platform::views
