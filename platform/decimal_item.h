// The decimal notation shared by typed entries and number items of files: an optional sign,
// digits with at most one point (at least one digit), then optionally an exponent letter
// (E, e, D or d) with an optional sign and at least one digit.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/real.h"

namespace dipole::platform {

// Length of the longest prefix of `text` that forms a number; 0 when none does. An exponent
// letter not followed by digits is not part of the number ("1e" forms the number "1").
std::size_t NumberPrefixLength(std::string_view text);

// The value of `digits`, which must be a whole number as above, rounded to the nearest
// extended real. Independent of the locale. A value beyond the extended range is an
// infinity of its sign (the callers decide what that means).
Real DecimalValue(std::string_view digits);

}  // namespace dipole::platform
