// Axis ticks at round values and their text.
#pragma once

#include <string>
#include <vector>

namespace dipole::chart {

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals over [low, high],
// and the multiples of it inside (ends included within a rounding tolerance).
struct Ticks {
  double step = 1;
  std::vector<double> values;
};
Ticks RoundTicks(double low, double high, int count);

// `value` with as many decimals as `step` needs ("14.25" for a step of 0.05); never "-0".
std::string TickText(double value, double step);

// Fixed decimals, and no "-0".
std::string FixedText(double value, int decimals);

// Up to six significant digits, no trailing zeros ("50", "37.5").
std::string ShortText(double value);

}  // namespace dipole::chart
