#pragma once

#include "platform/data_files.h"

namespace dipole::app {

// The dialogue on the real terminal (and, for the graph, a window or the terminal), with the
// data files looked for in `dataDirectories` and the results file in the current directory.
int RunInteractive(const platform::DataDirectories& dataDirectories);

}  // namespace dipole::app
