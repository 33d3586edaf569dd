// A small vector drawing surface for the antialiased charts. Coordinates are doubles in
// canvas units (one unit is one pixel of a PNG, one user unit of an SVG), x to the right and
// y downwards from the top left corner. Angles are radians and grow clockwise on the
// picture (from +x towards +y), as in Cairo and PostScript.
//
// The model is a current path built by MoveTo/LineTo/Arc/ClosePath and used up by Stroke,
// Fill or Clip. Save/Restore bracket the drawing state (colour, line width, dash, clip).
#pragma once

#include <numbers>
#include <vector>

namespace dipole::platform {

// Components 0..1; alpha 1 is opaque.
struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
};

constexpr Colour Grey(double level) {
  return {level, level, level, 1};
}

class VectorCanvas {
 public:
  virtual ~VectorCanvas() = default;

  virtual double Width() const = 0;
  virtual double Height() const = 0;

  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  // The arc of the circle (cx, cy, radius) from angle `from` to angle `to`, clockwise on
  // the picture; joined to the current point by a line if there is one.
  virtual void Arc(double cx, double cy, double radius, double from, double to) = 0;
  virtual void ClosePath() = 0;

  // Stroke and Fill use up the current path.
  virtual void Stroke() = 0;
  virtual void Fill() = 0;
  // Intersects the clip with the current path and uses the path up; undone by Restore.
  virtual void Clip() = 0;

  virtual void SetColour(const Colour& colour) = 0;
  virtual void SetLineWidth(double width) = 0;
  // Lengths of on and off pieces in canvas units; empty is solid.
  virtual void SetDash(const std::vector<double>& pattern) = 0;

  virtual void Save() = 0;
  virtual void Restore() = 0;

  // A whole circle as its own closed piece of the path.
  void Circle(double cx, double cy, double radius) {
    MoveTo(cx + radius, cy);
    Arc(cx, cy, radius, 0, 2 * std::numbers::pi);
    ClosePath();
  }
  void Rectangle(double x, double y, double width, double height) {
    MoveTo(x, y);
    LineTo(x + width, y);
    LineTo(x + width, y + height);
    LineTo(x, y + height);
    ClosePath();
  }
  void Line(double x1, double y1, double x2, double y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
    Stroke();
  }
};

}  // namespace dipole::platform
