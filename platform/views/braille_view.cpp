#include "platform/views/braille_view.h"

#include <cstdint>
#include <vector>

namespace dipole::platform::views {
namespace {

constexpr double kCellAspect = 2.0;  // a terminal cell's height over its width

// Bit of each dot of a cell, by row (0..3) and column (0..1): dots 1-2-3 and 4-5-6 run
// down the two columns, dots 7 and 8 sit below them.
constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void AppendBraille(std::string& out, uint8_t bits) {
  // U+2800 + bits in UTF-8: E2, A0 + (bits >> 6), 80 + (bits & 3F).
  out += static_cast<char>(0xE2);
  out += static_cast<char>(0xA0 + (bits >> 6));
  out += static_cast<char>(0x80 + (bits & 0x3F));
}

}  // namespace

GridSize BrailleCells(int rows, int columns) {
  return FitFourByThree({columns, rows}, kCellAspect);
}

std::string RenderBraille(const Framebuffer& pixels, int rows, int columns) {
  std::string out = "\x1b[H\x1b[2J";
  GridSize cells = BrailleCells(rows, columns);
  GridSize dotsSize{2 * cells.width, 4 * cells.height};
  std::vector<uint8_t> dots = ScaleByArea(pixels, dotsSize);
  for (int row = 0; row < cells.height; ++row) {
    std::vector<uint8_t> line(static_cast<std::size_t>(cells.width), 0);
    for (int col = 0; col < cells.width; ++col) {
      uint8_t bits = 0;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          std::size_t at = static_cast<std::size_t>(4 * row + dy) * dotsSize.width + 2 * col + dx;
          if (dots[at]) bits |= kDotBit[dy][dx];
        }
      }
      line[static_cast<std::size_t>(col)] = bits;
    }
    int used = cells.width;
    while (used > 0 && line[static_cast<std::size_t>(used - 1)] == 0) --used;
    if (used == 0) continue;
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int col = 0; col < used; ++col) {
      uint8_t bits = line[static_cast<std::size_t>(col)];
      if (bits == 0) {
        out += ' ';
      } else {
        AppendBraille(out, bits);
      }
    }
  }
  return out;
}

void BrailleView::Show(const Framebuffer& pixels) {
  terminal_.Write(RenderBraille(pixels, terminal_.Rows(), terminal_.Columns()));
}

}  // namespace dipole::platform::views
