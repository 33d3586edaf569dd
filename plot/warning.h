// The plotter's warnings, shown on the text screen instead of a graph.
#pragma once

#include <string>

#include "platform/machine.h"
#include "plot/graph.h"

namespace dipole::plot {

inline constexpr char kWarningNotMonotonic[] = "WARNING!  X data are not monotonic.";
inline constexpr char kWarningXData[] = "WARNING!  Error in X data.";
inline constexpr char kWarningYData[] = "WARNING!  Error in Y data.";  // every value the same

// Interactive: clears the text screen, beeps, shows the message at row 10, column 20 and
// "          Any key ..." at row 12, column 20, and waits for a key without taking it.
// Batch: shows nothing. Either way gives the outcome that carries the message.
PlotOutcome ShowPlotWarning(platform::Machine& machine, const std::string& message,
                            bool interactive);

}  // namespace dipole::plot
