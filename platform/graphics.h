// The graphics screen: modes, a framebuffer of the mode's native size, and the line
// primitive. Coordinates are reals rounded to whole pixels (nearest, halves to even);
// y grows downwards; segments are clipped at the native screen edges.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"
#include "platform/real.h"

namespace dipole::platform {

constexpr uint16_t kStyleSolid = 0xFFFF;

class Graphics {
 public:
  virtual ~Graphics() = default;

  // 0 = the text screen; the graphics modes 1, 2, 3, 7, 8, 9, 10, 11, 12 with their native
  // sizes. Any other number is RunTimeError 5. Switching clears the screen.
  virtual void SetScreenMode(int16_t mode) = 0;
  virtual int16_t ScreenMode() const = 0;
  virtual void ClearScreen() = 0;  // the graphics screen; error 5 in mode 0
  // Drawing in mode 0 is RunTimeError 5. After each call the current point is the
  // segment's second point.
  virtual void DrawLine(Real x1, Real y1, Real x2, Real y2, uint16_t style) = 0;
  virtual void DrawLineTo(Real x, Real y, uint16_t style) = 0;
  virtual void DrawBox(Real x1, Real y1, Real x2, Real y2) = 0;  // solid outline
  virtual const Framebuffer& Pixels() const = 0;
  // Told after text has been drawn in strokes (see TextNote); draws nothing. A screen that
  // keeps pixels keeps the note with them.
  virtual void NoteText(const TextNote& /*note*/) {}
};

}  // namespace dipole::platform
