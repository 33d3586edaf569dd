#pragma once

#include "app/command.h"

namespace dipole::app {

// No arguments: the interactive program. Otherwise a subcommand (point, sweep, plot, ...).
int Main(int argc, char** argv, const CommandContext& context = {});

}  // namespace dipole::app
