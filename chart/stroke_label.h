// Labels for the charts in the stroke font of the graph (font/glyphs.h), drawn as
// antialiased strokes at any size, so the charts keep the program's look and need no font
// files. Unlike the graph's fixed 8-unit cells the glyphs are spaced by their own width,
// which reads better at chart sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vector_canvas.h"

namespace dipole::chart {

enum class Anchor { kLeft, kCentre, kRight };

struct LabelStyle {
  double height = 12;  // of a capital letter, canvas units
  Anchor anchor = Anchor::kLeft;
  // Degrees anticlockwise on the picture; 90 reads bottom to top (a y axis title).
  double rotationDeg = 0;
  platform::Colour colour{};
};

// Width of `text` drawn `height` high. The glyphs are the graph's (digits, letters and
// . - + = , / : ( )), a plainer colon and comma, and ; _ % ' " < > [ ] | ! ? * and the UTF-8
// degree sign. Other characters (the space among them) advance like a narrow letter.
double LabelWidth(std::string_view text, double height);

// `text` on the baseline through (x, y), the anchor at (x, y) along the baseline. Strokes a
// path of its own (call it with no path pending) and leaves the canvas state as it was.
void DrawLabel(platform::VectorCanvas& canvas, std::string_view text, double x, double y,
               const LabelStyle& style);

// A label as DrawLabel placed it: its text, style and the box its strokes take on the
// canvas (from the lowest descender to the highest stroke, a capital's height at least,
// turned with the text).
struct RecordedLabel {
  std::string text;
  double x = 0;  // the anchor on the baseline
  double y = 0;
  LabelStyle style;
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A canvas that passes every drawing call to `target` and keeps the labels DrawLabel puts
// on it, so they can be shown as text elsewhere (a terminal writes them in its cells). With
// `strokeLabels` false the labels are only kept, not drawn. `textRow` (canvas units, 0 for
// none) is the height of the text row each label will take: lines of text under a plot are
// then laid out at least a row apart, so that each keeps a row of its own.
class LabelRecorder final : public platform::VectorCanvas {
 public:
  LabelRecorder(platform::VectorCanvas& target, bool strokeLabels, double textRow = 0)
      : target_(target), strokeLabels_(strokeLabels), textRow_(textRow) {}
  const std::vector<RecordedLabel>& labels() const { return labels_; }
  bool strokeLabels() const { return strokeLabels_; }
  double textRow() const { return textRow_; }
  void Keep(RecordedLabel label) { labels_.push_back(std::move(label)); }

  double Width() const override { return target_.Width(); }
  double Height() const override { return target_.Height(); }
  void MoveTo(double x, double y) override { target_.MoveTo(x, y); }
  void LineTo(double x, double y) override { target_.LineTo(x, y); }
  void Arc(double cx, double cy, double radius, double from, double to) override {
    target_.Arc(cx, cy, radius, from, to);
  }
  void ClosePath() override { target_.ClosePath(); }
  void Stroke() override { target_.Stroke(); }
  void Fill() override { target_.Fill(); }
  void Clip() override { target_.Clip(); }
  void SetColour(const platform::Colour& colour) override { target_.SetColour(colour); }
  void SetLineWidth(double width) override { target_.SetLineWidth(width); }
  void SetDash(const std::vector<double>& pattern) override { target_.SetDash(pattern); }
  void Save() override { target_.Save(); }
  void Restore() override { target_.Restore(); }

 private:
  platform::VectorCanvas& target_;
  bool strokeLabels_;
  double textRow_;
  std::vector<RecordedLabel> labels_;
};

// The text row of a LabelRecorder the canvas is, else 0.
double TextRowOf(const platform::VectorCanvas& canvas);

}  // namespace dipole::chart
