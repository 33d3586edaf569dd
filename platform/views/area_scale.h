// Scaling the framebuffer to a display grid. A dot is lit when any pixel of its source area
// is lit, so one-pixel lines survive downscaling; upscaling repeats pixels (nearest).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace dipole::platform::views {

struct GridSize {
  int width = 0;
  int height = 0;
};

// Row-major, width x height, 1 = lit. An empty framebuffer gives an all-dark grid.
std::vector<uint8_t> ScaleByArea(const Framebuffer& frame, GridSize size);

// The largest 4:3 rectangle of dots inside `area`, the picture of a 4:3 monitor whatever
// the mode's pixel count; `dotAspect` is a dot's height over its width.
GridSize FitFourByThree(GridSize area, double dotAspect);

}  // namespace dipole::platform::views
