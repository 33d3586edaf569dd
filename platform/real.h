// The one real type of the program: 80-bit x87 extended precision.
#pragma once

#include <cstdint>
#include <limits>

namespace dipole {

using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64,
              "dipole computes in 80-bit extended precision (64-bit mantissa)");

}  // namespace dipole
