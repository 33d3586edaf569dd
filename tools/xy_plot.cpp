// Columns of a CSV file as lines against its first column, in the charts' style, for the
// README's figures (bench/sommerfeld_height_curve.sh):
//   xy_plot CSV OUT.png|OUT.svg --title TEXT --x-title TEXT --y-title TEXT [--log-x]
//           [--caption TEXT]... --series COLUMN=LABEL[:dots|:dashed]...
// The first series is drawn on top. ":dots" marks each sample and draws no line (a
// reference, so the line under it shows), ":dashed" dashes the line. A field that is not a
// number is a gap. The legend takes the corner of the plot that covers the fewest samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/chart_text.h"
#include "chart/stroke_label.h"
#include "chart/style.h"
#include "chart/ticks.h"
#include "platform/cairo_canvas.h"

namespace {

namespace chart = dipole::chart;
using dipole::platform::Colour;
using dipole::platform::VectorCanvas;

struct Series {
  std::string column;
  std::string label;
  bool dots = false;
  bool dashed = false;
  std::vector<double> y;
};

struct Figure {
  std::string title, xTitle, yTitle;
  std::vector<std::string> captions;
  bool logX = false;
  std::vector<double> x;
  std::vector<Series> series;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    if (!field.empty() && field.back() == '\r') field.pop_back();
    fields.push_back(field);
  }
  return fields;
}

double Number(const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return std::nan("");
  return value;
}

void ReadCsv(const std::string& path, Figure& figure) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  if (!std::getline(in, line)) throw std::runtime_error(path + " is empty");
  std::vector<std::string> header = SplitCsv(line);
  std::vector<std::size_t> index;
  for (const Series& s : figure.series) {
    auto at = std::find(header.begin(), header.end(), s.column);
    if (at == header.end()) throw std::runtime_error("no column " + s.column + " in " + path);
    index.push_back(static_cast<std::size_t>(at - header.begin()));
  }
  while (std::getline(in, line)) {
    std::vector<std::string> fields = SplitCsv(line);
    if (fields.empty()) continue;
    figure.x.push_back(Number(fields[0]));
    for (std::size_t k = 0; k < index.size(); ++k) {
      figure.series[k].y.push_back(index[k] < fields.size() ? Number(fields[index[k]])
                                                            : std::nan(""));
    }
  }
}

// Four colours that stay apart in greyscale too (the dashes help there).
Colour SeriesColour(std::size_t k) {
  constexpr Colour kColours[] = {chart::kTrace, chart::kSecondTrace, chart::kGood, chart::kPoor,
                                 chart::kFair};
  return kColours[k % std::size(kColours)];
}

struct Axes {
  double left, top, right, bottom;
  double x0, x1, y0, y1;
  bool logX;
  double Px(double x) const {
    double t = logX ? (std::log10(x) - std::log10(x0)) / (std::log10(x1) - std::log10(x0))
                    : (x - x0) / (x1 - x0);
    return left + t * (right - left);
  }
  double Py(double y) const { return bottom - (y - y0) / (y1 - y0) * (bottom - top); }
};

// Ticks of a logarithmic axis: 1, 2 and 5 of each decade labelled, the other digits as
// minor lines.
void LogTicks(double low, double high, std::vector<double>& major, std::vector<double>& minor) {
  for (double decade = std::pow(10.0, std::floor(std::log10(low))); decade <= high; decade *= 10) {
    for (int digit = 1; digit <= 9; ++digit) {
      double v = digit * decade;
      if (v < low * (1 - 1e-9) || v > high * (1 + 1e-9)) continue;
      (digit == 1 || digit == 2 || digit == 5 ? major : minor).push_back(v);
    }
  }
}

void Draw(VectorCanvas& canvas, const Figure& f) {
  const double unit = chart::SizeUnit(canvas);
  const double label = chart::kLabelHeight * unit;
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0;
  double y0 = x0, y1 = -x0;
  for (std::size_t i = 0; i < f.x.size(); ++i) {
    if (!std::isfinite(f.x[i]) || (f.logX && f.x[i] <= 0)) continue;
    x0 = std::min(x0, f.x[i]);
    x1 = std::max(x1, f.x[i]);
    for (const Series& s : f.series) {
      if (!std::isfinite(s.y[i])) continue;
      y0 = std::min(y0, s.y[i]);
      y1 = std::max(y1, s.y[i]);
    }
  }
  if (!(x0 < x1) || !(y0 <= y1)) throw std::runtime_error("nothing to plot");
  chart::Ticks yTicks = chart::RoundTicks(y0, y1, 8);
  y0 = std::floor(y0 / yTicks.step) * yTicks.step;
  y1 = std::ceil(y1 / yTicks.step) * yTicks.step;
  yTicks = chart::RoundTicks(y0, y1, 8);
  const double captions = static_cast<double>(f.captions.size());
  Axes a{86 * unit,
         74 * unit,
         canvas.Width() - 40 * unit,
         canvas.Height() - (88 + chart::kCaptionSpacing * captions) * unit,
         x0,
         x1,
         y0,
         y1,
         f.logX};

  std::vector<double> xMajor, xMinor;
  double xStep = 1;
  if (f.logX) {
    LogTicks(x0, x1, xMajor, xMinor);
  } else {
    chart::Ticks t = chart::RoundTicks(x0, x1, 10);
    xMajor = t.values;
    xStep = t.step;
  }

  chart::DrawTitle(canvas, f.title, 36 * unit);
  canvas.Save();
  canvas.SetLineWidth(1 * unit);
  canvas.SetColour(chart::kGridMinor);
  for (double v : xMinor) canvas.Line(a.Px(v), a.top, a.Px(v), a.bottom);
  canvas.SetColour(chart::kGridMajor);
  for (double v : xMajor) canvas.Line(a.Px(v), a.top, a.Px(v), a.bottom);
  for (double v : yTicks.values) canvas.Line(a.left, a.Py(v), a.right, a.Py(v));
  canvas.SetColour(chart::kAxis);
  canvas.SetLineWidth(1.4 * unit);
  canvas.Rectangle(a.left, a.top, a.right - a.left, a.bottom - a.top);
  canvas.Stroke();
  canvas.Restore();
  for (double v : xMajor) {
    // A log axis's labels need as many decimals as the value itself.
    std::string text = f.logX ? chart::ShortText(v) : chart::TickText(v, xStep);
    chart::DrawLabel(canvas, text, a.Px(v), a.bottom + 10 * unit + label,
                     {label, chart::Anchor::kCentre, 0, chart::kInk});
  }
  for (double v : yTicks.values) {
    chart::DrawLabel(canvas, chart::TickText(v, yTicks.step), a.left - 10 * unit,
                     a.Py(v) + label / 2, {label, chart::Anchor::kRight, 0, chart::kInk});
  }
  chart::DrawLabel(canvas, f.xTitle, (a.left + a.right) / 2, a.bottom + 32 * unit + label,
                   {chart::kCaptionHeight * unit, chart::Anchor::kCentre, 0, chart::kInk});
  chart::DrawLabel(canvas, f.yTitle, a.left - 52 * unit, (a.top + a.bottom) / 2,
                   {chart::kCaptionHeight * unit, chart::Anchor::kCentre, 90, chart::kInk});

  // The last series first, so the first lies on top.
  for (std::size_t k = f.series.size(); k-- > 0;) {
    const Series& s = f.series[k];
    canvas.Save();
    canvas.Rectangle(a.left, a.top, a.right - a.left, a.bottom - a.top);
    canvas.Clip();
    canvas.SetColour(SeriesColour(k));
    canvas.SetLineWidth(2.2 * unit);
    canvas.SetDash(s.dashed ? chart::TraceDash(unit) : std::vector<double>{});
    bool drawing = false;
    if (s.dots) {
      canvas.Restore();
      for (std::size_t i = 0; i < f.x.size(); ++i) {
        if (std::isfinite(f.x[i]) && std::isfinite(s.y[i]) && (!f.logX || f.x[i] > 0)) {
          chart::DrawMark(canvas, {a.Px(f.x[i]), a.Py(s.y[i])}, 4.5 * unit, SeriesColour(k));
        }
      }
      continue;
    }
    for (std::size_t i = 0; i < f.x.size(); ++i) {
      bool usable = std::isfinite(f.x[i]) && std::isfinite(s.y[i]) && (!f.logX || f.x[i] > 0);
      if (!usable) {
        drawing = false;
        continue;
      }
      if (drawing) {
        canvas.LineTo(a.Px(f.x[i]), a.Py(s.y[i]));
      } else {
        canvas.MoveTo(a.Px(f.x[i]), a.Py(s.y[i]));
        drawing = true;
      }
    }
    canvas.Stroke();
    canvas.Restore();
  }

  // The legend on a white ground, in the corner where it hides the fewest samples.
  std::vector<chart::LegendEntry> entries;
  double widest = 0;
  for (std::size_t k = 0; k < f.series.size(); ++k) {
    // A series of marks gets a mark in the legend, not a line.
    Colour line = SeriesColour(k);
    if (f.series[k].dots) line.alpha = 0;
    entries.push_back({f.series[k].label, line, f.series[k].dashed});
    widest = std::max(widest, chart::LabelWidth(f.series[k].label, label));
  }
  const double boxWidth = widest + 62 * unit;
  const double boxHeight = 20 * unit * static_cast<double>(entries.size()) + 10 * unit;
  double boxLeft = 0, boxTop = 0;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (bool right : {false, true}) {
    for (bool low : {false, true}) {
      double left = right ? a.right - 12 * unit - boxWidth : a.left + 12 * unit;
      double top = low ? a.bottom - 12 * unit - boxHeight : a.top + 12 * unit;
      // Samples and points along the lines between them, also close round the box.
      std::size_t covered = 0;
      const double m = 12 * unit;
      auto inside = [&](double px, double py) {
        return px >= left - m && px <= left + boxWidth + m && py >= top - m &&
               py <= top + boxHeight + m;
      };
      for (const Series& s : f.series) {
        for (std::size_t i = 0; i < f.x.size(); ++i) {
          if (!std::isfinite(f.x[i]) || !std::isfinite(s.y[i]) || (f.logX && f.x[i] <= 0)) continue;
          double px = a.Px(f.x[i]), py = a.Py(s.y[i]);
          covered += inside(px, py);
          if (s.dots || i + 1 >= f.x.size() || !std::isfinite(f.x[i + 1]) ||
              !std::isfinite(s.y[i + 1]) || (f.logX && f.x[i + 1] <= 0)) {
            continue;
          }
          double qx = a.Px(f.x[i + 1]), qy = a.Py(s.y[i + 1]);
          for (int t = 1; t < 16; ++t)
            covered += inside(px + (qx - px) * t / 16, py + (qy - py) * t / 16);
        }
      }
      if (covered < fewest) {
        fewest = covered;
        boxLeft = left;
        boxTop = top;
      }
    }
  }
  canvas.Save();
  canvas.SetColour({1, 1, 1, 0.9});
  canvas.Rectangle(boxLeft, boxTop, boxWidth, boxHeight);
  canvas.Fill();
  canvas.Restore();
  const double legendX = boxLeft + 10 * unit, legendY = boxTop + 10 * unit + label;
  chart::DrawLegend(canvas, entries, legendX, legendY);
  for (std::size_t k = 0; k < f.series.size(); ++k) {
    if (!f.series[k].dots) continue;
    chart::DrawMark(canvas,
                    {legendX + 15 * unit, legendY - 5 * unit + 20 * unit * static_cast<double>(k)},
                    4.5 * unit, SeriesColour(k));
  }
  chart::DrawCaptions(canvas, f.captions, 20 * unit);
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: xy_plot CSV OUT.png|OUT.svg --title TEXT --x-title TEXT --y-title TEXT "
                 "[--log-x] [--caption TEXT]... --series COLUMN=LABEL[:dots|:dashed]...\n");
    return 2;
  }
  Figure figure;
  for (int i = 3; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--log-x") {
      figure.logX = true;
      continue;
    }
    if (i + 1 >= argc) throw std::runtime_error(option + " needs a value");
    std::string value = argv[++i];
    if (option == "--title") {
      figure.title = value;
    } else if (option == "--x-title") {
      figure.xTitle = value;
    } else if (option == "--y-title") {
      figure.yTitle = value;
    } else if (option == "--caption") {
      figure.captions.push_back(value);
    } else if (option == "--series") {
      Series s;
      std::size_t equals = value.find('=');
      if (equals == std::string::npos) throw std::runtime_error("--series needs COLUMN=LABEL");
      s.column = value.substr(0, equals);
      s.label = value.substr(equals + 1);
      for (const std::string style : {":dots", ":dashed"}) {
        if (s.label.size() > style.size() && s.label.ends_with(style)) {
          (style == ":dots" ? s.dots : s.dashed) = true;
          s.label.resize(s.label.size() - style.size());
        }
      }
      figure.series.push_back(s);
    } else {
      throw std::runtime_error("unknown option " + option);
    }
  }
  if (figure.series.empty()) throw std::runtime_error("no --series");
  ReadCsv(argv[1], figure);
  const std::filesystem::path out = argv[2];
  std::string bytes = dipole::platform::RenderVector(
      dipole::platform::FormatForPath(out), chart::kSwrPlotSize.width, chart::kSwrPlotSize.height,
      [&](VectorCanvas& canvas) { Draw(canvas, figure); });
  std::ofstream file(out, std::ios::binary);
  file << bytes;
  if (!file.flush()) throw std::runtime_error("cannot write " + out.string());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xy_plot: %s\n", e.what());
    return 1;
  }
}
