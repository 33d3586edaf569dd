// The graphics screen over a Framebuffer: the mode table, the current point, the line
// primitive. Shared by the real face (which also shows it) and the in-memory face.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace dipole::platform {

struct ModeSize {
  int16_t width = 0;
  int16_t height = 0;
};

// Native size of a graphics mode (1, 2, 3, 7, 8, 9, 10, 11, 12); any other: RunTimeError 5.
ModeSize NativeSize(int16_t mode);

class FramebufferGraphics : public Graphics {
 public:
  void SetScreenMode(int16_t mode) override;
  int16_t ScreenMode() const override { return mode_; }
  void ClearScreen() override;
  void DrawLine(Real x1, Real y1, Real x2, Real y2, uint16_t style) override;
  void DrawLineTo(Real x, Real y, uint16_t style) override;
  // Leaves the current point at the second corner (x2, y2).
  void DrawBox(Real x1, Real y1, Real x2, Real y2) override;
  const Framebuffer& Pixels() const override { return frame_; }
  void NoteText(const TextNote& note) override;

 private:
  void RequireGraphicsMode() const;  // error 5 in mode 0
  int16_t mode_ = 0;
  Framebuffer frame_;
  Real currentX_ = 0;
  Real currentY_ = 0;
};

}  // namespace dipole::platform
