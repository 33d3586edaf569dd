// Pixels of the graphics screen, one byte each (0 = background, 1 = foreground), row-major,
// origin at the top left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/real.h"

namespace dipole::platform {

// Text drawn in strokes, as the characters it spells: where a view cannot show the strokes
// legibly (a terminal's character cells) it can write the text instead. Pixels, the
// picture's only content, do not depend on it.
struct TextNote {
  Real left = 0;       // x of the first character cell's left edge
  Real top = 0;        // y of the tallest glyph's top
  Real bottom = 0;     // y of the baseline (or the lowest descender)
  Real cellWidth = 8;  // pixels per character
  std::string text;    // one character per cell, blanks where nothing is drawn
};

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int16_t width, int16_t height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

  int16_t width() const { return width_; }
  int16_t height() const { return height_; }
  bool Lit(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ &&
           pixels_[static_cast<std::size_t>(y) * width_ + x] != 0;
  }
  void Light(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = 1;
  }
  void Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    notes_.clear();
  }
  const std::vector<uint8_t>& Data() const { return pixels_; }
  void AddNote(TextNote note) { notes_.push_back(std::move(note)); }
  const std::vector<TextNote>& Notes() const { return notes_; }

 private:
  int16_t width_ = 0;
  int16_t height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<TextNote> notes_;
};

// The line primitive: endpoints rounded (nearest, halves to even; outside the 16-bit range
// is RunTimeError 6), both end pixels lit, Bresenham from the end with the smaller x (a
// vertical segment from its second point), style bit 15 - (k mod 16) for pixel k, clipped
// at the framebuffer edges without changing the lit pixels or the style's phase.
void DrawSegment(Framebuffer& frame, Real x1, Real y1, Real x2, Real y2, uint16_t style);

}  // namespace dipole::platform
