// The reading rule of every numeric entry.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/real.h"

namespace dipole::platform {

// Blanks before an item are skipped; an item is the longest run that forms a decimal number
// (sign, digits, point, exponent); after it blanks are skipped and one comma is passed over.
// A missing item reads 0; a character that cannot begin a number stops the reading there
// (that item and every later one read 0). Returns exactly `count` values. An item whose
// value overflows reads as an infinity (the entry checks refuse it).
std::vector<Real> ParseNumbers(std::string_view line, std::size_t count);

// Writes "? " at the cursor, reads one line, yields its first `count` numbers.
std::vector<Real> ReadNumbers(Console& console, std::size_t count);

}  // namespace dipole::platform
