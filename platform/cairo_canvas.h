// The vector canvas drawn by Cairo into a PNG (antialiased, RGB on white) or an SVG
// document, from the same drawing calls. The picture is kept in memory and handed back as
// bytes, so whoever owns the output decides how the file is written.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rgba_image.h"
#include "platform/vector_canvas.h"

namespace dipole::platform {

enum class VectorFormat { kPng, kSvg };

// SVG for a name ending in ".svg" (any case), PNG otherwise.
VectorFormat FormatForPath(const std::filesystem::path& path);

class CairoCanvas final : public VectorCanvas {
 public:
  // width and height in pixels (PNG) or CSS px (SVG), rounded up to whole pixels for a PNG;
  // each 1 to 16384 and at most 64 million pixels in all, else RunTimeError 5.
  // The page starts white. Round caps and joins, so a zero-length stroke is a dot.
  CairoCanvas(VectorFormat format, double width, double height);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  void MoveTo(double x, double y) override;
  void LineTo(double x, double y) override;
  void Arc(double cx, double cy, double radius, double from, double to) override;
  void ClosePath() override;
  void Stroke() override;
  void Fill() override;
  void Clip() override;
  void SetColour(const Colour& colour) override;
  void SetLineWidth(double width) override;
  void SetDash(const std::vector<double>& pattern) override;
  void Save() override;
  void Restore() override;

  // Ends the picture and returns the encoded file. Called once; drawing after it is an
  // error. A Cairo failure (out of memory, an invalid state): std::runtime_error.
  std::string Finish();

  // From now on no antialiasing and no line thinner than one pixel: each pixel is ink or
  // page, as a picture of terminal dots must be (a PNG canvas only).
  void DrawAsDots();
  // The PNG canvas's pixels as they stand, instead of Finish.
  RgbaImage Pixels();

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  VectorFormat format_;
  double width_;
  double height_;
  double thinnest_ = 0;
};

// Draws a picture of the given size with `draw` and returns the encoded bytes.
std::string RenderVector(VectorFormat format, double width, double height,
                         const std::function<void(VectorCanvas&)>& draw);

// Draws a picture of the given size with `draw` and returns its pixels; with `dots` as
// DrawAsDots draws.
RgbaImage RenderRgba(double width, double height, bool dots,
                     const std::function<void(VectorCanvas&)>& draw);

}  // namespace dipole::platform
