// Electrical constants, computed once at start in extended precision.
#pragma once

#include <cmath>

#include "platform/real.h"

namespace dipole::solver {

inline const Real kPi = 4 * std::atan(1.0L);
inline const Real kTwoPi = 2 * kPi;
inline const Real kFreeSpaceImpedance = 120 * kPi;  // ohms
// Speed of light in m/us, held in single precision: wavelength (m) = 299.8 / f (MHz).
constexpr Real kLightSpeed = 299.8f;

}  // namespace dipole::solver
