#pragma once

#include <string>
#include <vector>

#include "app/command.h"

namespace dipole::app {

// dipole resonate --frequency MHZ --radius CM --height M --ground SIGMA,EPS_R [--z0 OHMS]
//                 [--modes N] [--json]
int RunResonateCommand(const std::vector<std::string>& args, const CommandContext& context = {});
extern const char kResonateUsage[];

}  // namespace dipole::app
