#pragma once

#include <string>
#include <vector>

namespace dipole::app {

// dipole point --frequency MHZ --length M --radius CM --height M --ground SIGMA,EPS_R
//              [--z0 OHMS] [--modes N] [--current] [--json]
int RunPointCommand(const std::vector<std::string>& args);
extern const char kPointUsage[];

}  // namespace dipole::app
