// Readable names for the cases of a parameterized test, the same in every build: the case's
// index, then a short text of its parameters with everything but letters and digits spelt
// out ("-1.5e-3" gives "m1p5em3"), so that ctest -R can pick a case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace dipole::testing {

std::string CaseName(std::size_t index, std::string_view text);

// A number as it reads in a case name's text ("%.10Lg").
std::string NumberName(Real value);

}  // namespace dipole::testing
