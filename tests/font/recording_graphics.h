// A graphics screen that only records the line calls made to it, for stroke order tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/real.h"

namespace dipole::font::testing {

struct LineCall {
  bool lineTo = false;  // DrawLineTo: (x1, y1) is the current point it starts from
  Real x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t style = 0;
};

class RecordingGraphics : public platform::Graphics {
 public:
  void SetScreenMode(int16_t mode) override { mode_ = mode; }
  int16_t ScreenMode() const override { return mode_; }
  void ClearScreen() override {}
  void DrawLine(Real x1, Real y1, Real x2, Real y2, uint16_t style) override {
    calls.push_back({false, x1, y1, x2, y2, style});
    currentX_ = x2;
    currentY_ = y2;
  }
  void DrawLineTo(Real x, Real y, uint16_t style) override {
    calls.push_back({true, currentX_, currentY_, x, y, style});
    currentX_ = x;
    currentY_ = y;
  }
  void DrawBox(Real, Real, Real, Real) override { ++boxes; }
  const platform::Framebuffer& Pixels() const override { return frame_; }

  std::vector<LineCall> calls;
  int boxes = 0;

 private:
  int16_t mode_ = 12;
  Real currentX_ = 0;
  Real currentY_ = 0;
  platform::Framebuffer frame_;
};

}  // namespace dipole::font::testing
