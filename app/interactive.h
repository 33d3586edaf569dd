#pragma once

namespace dipole::app {

// The dialogue on the real terminal (and, for the graph, a window or the terminal).
int RunInteractive();

}  // namespace dipole::app
