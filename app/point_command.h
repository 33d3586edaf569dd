#pragma once

#include <string>
#include <vector>

#include "app/command.h"

namespace dipole::app {

// dipole point --frequency MHZ --length M --radius CM --height M --ground SIGMA,EPS_R
//              [--z0 OHMS] [--modes N] [--current] [--json]
int RunPointCommand(const std::vector<std::string>& args, const CommandContext& context = {});
extern const char kPointUsage[];

}  // namespace dipole::app
