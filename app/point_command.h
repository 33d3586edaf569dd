#pragma once

#include <string>
#include <vector>

namespace dipole::app {

// dipole point --frequency MHZ --length M --radius CM --height M --conductivity S_PER_M
//              --permittivity EPS_R [--modes N] [--json]
int RunPointCommand(const std::vector<std::string>& args);
extern const char kPointUsage[];

}  // namespace dipole::app
