// A canvas that keeps what was drawn, so tests can check positions on the drawing itself.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "chart/style.h"
#include "platform/vector_canvas.h"

namespace dipole::chart::testing {

// Angles are in radians: IsCircle compares the difference of to and from with 2 pi.
struct ArcPiece {
  double cx, cy, radius, from, to;
};

// One path element: a move, a line end or an arc.
struct PathElement {
  // The kind decides which member counts: point for kMove and kLine, arc for kArc, neither for
  // kClose. Members that don't apply stay zero.
  enum Kind { kMove, kLine, kArc, kClose } kind;
  Point point{};
  ArcPiece arc{};
};
using Path = std::vector<PathElement>;

// One stroke or fill with a copy of the state it was made under, so later changes of colour, dash
// or clip leave it as it was.
struct Drawn {
  enum Kind { kStroke, kFill } kind;
  Path path;
  platform::Colour colour;
  double lineWidth;
  std::vector<double> dash;
  std::vector<Path> clips;  // in force, outermost first

  // The points of moves and lines, in order.
  std::vector<Point> Points() const {
    std::vector<Point> points;
    for (const PathElement& e : path) {
      // A kClose or kArc element has a zero point, which would otherwise pull a drawing's bounds
      // to the origin.
      if (e.kind == PathElement::kMove || e.kind == PathElement::kLine) points.push_back(e.point);
    }
    return points;
  }
  // The path is exactly one whole circle (as VectorCanvas::Circle makes it).
  bool IsCircle() const {
    // The start angle is free, but the sweep must be +2 pi: an arc from 0 to -2 pi differs by 4 pi
    // and fails.
    return path.size() == 3 && path[1].kind == PathElement::kArc &&
           std::abs(path[1].arc.to - path[1].arc.from - 2 * std::numbers::pi) < 1e-9;
  }
  // Call this only after IsCircle has returned true, since the index is not checked.
  const ArcPiece& Circle() const { return path[1].arc; }
};

inline bool SameColour(const platform::Colour& a, const platform::Colour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

class RecordingCanvas final : public platform::VectorCanvas {
 public:
  RecordingCanvas(double width, double height) : width_(width), height_(height) {}

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  void MoveTo(double x, double y) override { path_.push_back({PathElement::kMove, {x, y}, {}}); }
  void LineTo(double x, double y) override { path_.push_back({PathElement::kLine, {x, y}, {}}); }
  void Arc(double cx, double cy, double radius, double from, double to) override {
    path_.push_back({PathElement::kArc, {}, {cx, cy, radius, from, to}});
  }
  void ClosePath() override { path_.push_back({PathElement::kClose, {}, {}}); }
  void Stroke() override { Use(Drawn::kStroke); }
  void Fill() override { Use(Drawn::kFill); }
  // The path becomes one more clip and is used up, so the next shape starts empty. A clip goes
  // away only when Restore brings back a state saved before it.
  void Clip() override {
    state_.clips.push_back(path_);
    path_.clear();
  }
  void SetColour(const platform::Colour& colour) override { state_.colour = colour; }
  void SetLineWidth(double width) override { state_.lineWidth = width; }
  void SetDash(const std::vector<double>& pattern) override { state_.dash = pattern; }
  void Save() override { saved_.push_back(state_); }
  void Restore() override {
    if (saved_.empty()) {
      // Counted rather than failed here, so that a test can assert on it after the drawing is
      // done.
      ++unbalancedRestores;
      return;
    }
    // Colour, line width, dash and clips come back together; the path being built is not part of
    // the state and stays.
    state_ = saved_.back();
    saved_.pop_back();
  }

  std::vector<Drawn> drawn;
  int unbalancedRestores = 0;
  std::size_t OpenSaves() const { return saved_.size(); }

 private:
  struct State {
    platform::Colour colour{};
    double lineWidth = 1;
    std::vector<double> dash;
    std::vector<Path> clips;
  };
  void Use(Drawn::Kind kind) {
    drawn.push_back({kind, path_, state_.colour, state_.lineWidth, state_.dash, state_.clips});
    path_.clear();
  }

  double width_;
  double height_;
  Path path_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace dipole::chart::testing
