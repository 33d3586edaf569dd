// Text pieces the three charts lay out the same way: the title, caption lines, a legend.
#pragma once

#include <string>
#include <vector>

#include "chart/stroke_label.h"
#include "chart/style.h"
#include "platform/vector_canvas.h"

namespace dipole::chart {

// The title centred at the top, its baseline `baseline` from the top edge.
void DrawTitle(platform::VectorCanvas& canvas, const std::string& title, double baseline);

// Caption lines centred, the last one's baseline `bottomGap` above the bottom edge.
void DrawCaptions(platform::VectorCanvas& canvas, const std::vector<std::string>& lines,
                  double bottomGap);

// Line samples with their labels in a column from (x, y) (the first label's baseline).
struct LegendEntry {
  std::string label;
  platform::Colour colour;
  bool dashed = false;
};
void DrawLegend(platform::VectorCanvas& canvas, const std::vector<LegendEntry>& entries, double x,
                double y);

// The same entries side by side on one line, the row ending at `right`.
void DrawLegendRow(platform::VectorCanvas& canvas, const std::vector<LegendEntry>& entries,
                   double right, double y);

// Dash patterns in canvas units for a layout unit.
std::vector<double> TraceDash(double unit);
std::vector<double> GuideDash(double unit);

// A filled dot with a thin white rim, to stand out on a trace.
void DrawMark(platform::VectorCanvas& canvas, Point at, double radius,
              const platform::Colour& colour);

// Labels of marks placed so that they do not cover one another: each label takes the first
// of its candidate places that overlaps no label placed before (or the first if all do).
struct Box {
  double left, top, right, bottom;
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};
class LabelPlacer {
 public:
  struct Choice {
    Box box;
    std::size_t covered;  // labels and line pieces it would cover
  };
  void Reserve(const Box& box) { taken_.push_back(box); }
  // Draws a label where asked (DrawLabel) and keeps later labels off it.
  void Draw(platform::VectorCanvas& canvas, const std::string& text, double x, double y,
            const LabelStyle& style);
  // Keeps labels off a drawn line: boxes `halfWidth` round points at most `spacing` apart.
  void ReservePolyline(const std::vector<Point>& points, double spacing, double halfWidth);
  // A label `height` high next to the point `at`, tried in the directions given (unit
  // vectors on the picture, y down) at `gap` from the point, then at twice the gap.
  // Draws it and returns its box.
  Box PlaceNear(platform::VectorCanvas& canvas, const std::string& text, Point at,
                const std::vector<Point>& directions, double gap, double height,
                const platform::Colour& colour);
  // Only where it covers nothing: false (and nothing drawn) if each place would.
  bool PlaceIfFree(platform::VectorCanvas& canvas, const std::string& text, Point at,
                   const std::vector<Point>& directions, double gap, double height,
                   const platform::Colour& colour);

 private:
  Choice Best(const std::string& text, Point at, const std::vector<Point>& directions, double gap,
              double height) const;
  void Take(platform::VectorCanvas& canvas, const std::string& text, const Box& box, double height,
            const platform::Colour& colour);
  std::vector<Box> taken_;
};

// Text sizes in layout units.
inline constexpr double kTitleHeight = 20;
inline constexpr double kLabelHeight = 12;
inline constexpr double kCaptionHeight = 13;
inline constexpr double kCaptionSpacing = 22;

}  // namespace dipole::chart
