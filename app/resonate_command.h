#pragma once

#include <string>
#include <vector>

namespace dipole::app {

// dipole resonate --frequency MHZ --radius CM --height M --ground SIGMA,EPS_R [--z0 OHMS]
//                 [--modes N] [--json]
int RunResonateCommand(const std::vector<std::string>& args);
extern const char kResonateUsage[];

}  // namespace dipole::app
