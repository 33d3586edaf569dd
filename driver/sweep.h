// The sweep driver: start-up, menu, entries, the 101-point sweep, the data file, the graph.
#pragma once

#include "driver/run_parameters.h"
#include "platform/machine.h"

namespace dipole::driver {

// The whole dialogue; returns the program's exit code.
int RunProgram(platform::Machine& machine);

// Entry, checks, the 101 points, the data file; then the graph. Returns the exit code.
int RunSweep(platform::Machine& machine, SweepKind kind, RunParameters& parameters);

}  // namespace dipole::driver
