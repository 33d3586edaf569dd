// The one rule for turning a number into text, and rounding to a count of decimals.
#pragma once

#include <string>

#include "platform/real.h"

namespace dipole::font {

// Sign cell (" " or "-") then at most `digits` significant digits, no leading "0", no
// trailing zeros; exponent form "E+n"/"E-n" when positional needs more than `digits`.
// digits outside 1..18: RunTimeError 5; a value that is not finite: RunTimeError 6.
std::string NumberText(Real value, int digits);

// value * 10^decimals rounded to nearest (ties to even), divided back, in extended precision.
// decimals outside 0..18: RunTimeError 5.
Real RoundTo(Real value, int decimals);

}  // namespace dipole::font
