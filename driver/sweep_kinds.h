// Everything by which the five sweeps differ in their texts: the entry line, the progress
// captions and the fixed lines of the results file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "driver/run_parameters.h"
#include "platform/real.h"

namespace dipole::driver {

struct SweepKindTexts {
  std::string_view menuLine;
  std::string_view entryText;          // row 1 of the entry screen
  std::size_t entryCount;              // numbers taken from the entry line
  std::string_view completeCaption;    // after "Complete:  n "
  std::string_view minutesText;        // after the time estimate
  std::string_view plotLayoutLine;     // results file line 1
  std::string_view title;              // line 2, before the mode count
  std::string_view horizontalCaption;  // line 4
  std::string_view verticalCaption;    // line 5
  std::string_view columnHeader;       // line 6
  std::size_t rowValueCount;           // values in a data row
  std::array<int, 4> fieldWidths;      // of the row's fixed fields
};

constexpr int kSweepKindCount = 5;

// The texts of a kind (1..5).
const SweepKindTexts& TextsOf(SweepKind kind);

// The menu's reading of its first number: rounded halves to even, then 1..5, compared as
// reals so that any size (or a non-number) is refused rather than overflowing.
std::optional<SweepKind> MenuChoice(Real firstNumber);

}  // namespace dipole::driver
