#include "chart/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dipole::chart {

Ticks RoundTicks(double low, double high, int count) {
  Ticks ticks;
  double span = high - low;
  if (!(span > 0) || count < 1) {
    ticks.values.push_back(low);
    return ticks;
  }
  double raw = span / count;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw * 0.999) {
      step = factor * power;
      break;
    }
  }
  ticks.step = step;
  double tolerance = step * 1e-6;
  for (double k = std::ceil((low - tolerance) / step); k * step <= high + tolerance; ++k) {
    ticks.values.push_back(k * step);
  }
  return ticks;
}

std::string FixedText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 12), value);
  std::string result = text;
  if (result.find_first_not_of("-0.") == std::string::npos && result.front() == '-') {
    result.erase(0, 1);
  }
  return result;
}

std::string ShortText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string TickText(double value, double step) {
  int decimals = 0;
  if (step > 0) decimals = static_cast<int>(std::max(0.0, -std::floor(std::log10(step) + 1e-9)));
  return FixedText(value, decimals);
}

}  // namespace dipole::chart
