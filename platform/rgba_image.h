// An opaque picture as 8-bit RGBA, row-major: what Cairo draws and chafa reads.
#pragma once

#include <cstdint>
#include <vector>

namespace dipole::platform {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace dipole::platform
