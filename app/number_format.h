#pragma once

#include <string>

#include "platform/real.h"

namespace dipole::app {

// `digits` significant digits, shortest form ("%.*Lg"); used for reports, not data files.
std::string FormatReal(Real value, int digits);

}  // namespace dipole::app
