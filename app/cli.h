#pragma once

namespace dipole::app {

// No arguments: the interactive program. Otherwise a subcommand (point, sweep, plot, ...).
int Main(int argc, char** argv);

}  // namespace dipole::app
