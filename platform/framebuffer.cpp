// The line primitive. Integer Bresenham over the rounded endpoints, always traced from the
// same end so a segment lights the same pixels whichever way round it was asked for.
#include "platform/framebuffer.h"

#include <cstdlib>

#include "platform/rounding.h"

namespace dipole::platform {

void DrawSegment(Framebuffer& frame, Real x1, Real y1, Real x2, Real y2, uint16_t style) {
  // ToInt16 bounds every coordinate, so no segment is longer than 65536 pixels.
  int ax = ToInt16(x1);
  int ay = ToInt16(y1);
  int bx = ToInt16(x2);
  int by = ToInt16(y2);
  // The style starts at the end with the smaller x; a vertical segment starts at its
  // second point.
  int startX = bx, startY = by, endX = ax, endY = ay;
  if (ax < bx) {
    startX = ax;
    startY = ay;
    endX = bx;
    endY = by;
  }
  int dx = std::abs(endX - startX);
  int dy = std::abs(endY - startY);
  int sx = endX >= startX ? 1 : -1;
  int sy = endY >= startY ? 1 : -1;
  bool xMajor = dx >= dy;
  int dMajor = xMajor ? dx : dy;
  int dMinor = xMajor ? dy : dx;
  int x = startX;
  int y = startY;
  // A line passing exactly midway (D == 0) keeps its minor coordinate.
  long decision = 2L * dMinor - dMajor;
  for (int k = 0; k <= dMajor; ++k) {
    // Pixels outside the screen are skipped, not clipped away, so the phase is kept.
    if ((style >> (15 - k % 16)) & 1U) frame.Light(x, y);
    if (decision > 0) {
      if (xMajor) {
        y += sy;
      } else {
        x += sx;
      }
      decision -= 2L * dMajor;
    }
    decision += 2L * dMinor;
    if (xMajor) {
      x += sx;
    } else {
      y += sy;
    }
  }
}

}  // namespace dipole::platform
