// Storing a real into an integer: nearest, an exact half to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/real.h"
#include "platform/runtime_error.h"

namespace dipole {

// Nearest integer value, ties to even, independent of the FPU rounding mode.
inline Real RoundHalfEven(Real value) {
  Real floor = std::floor(value);
  Real diff = value - floor;
  if (diff > 0.5L) return floor + 1;
  if (diff < 0.5L) return floor;
  return std::fmod(floor, 2.0L) == 0 ? floor : floor + 1;
}

// A real stored into a 16-bit item; outside -32768..32767 (or NaN) is run-time error 6.
inline int16_t ToInt16(Real value) {
  Real rounded = RoundHalfEven(value);
  if (!(rounded >= -32768.0L && rounded <= 32767.0L)) {
    throw RunTimeError(RunTimeError::kOverflow, "Overflow");
  }
  return static_cast<int16_t>(rounded);
}

}  // namespace dipole
