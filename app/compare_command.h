#pragma once

#include <string>
#include <vector>

#include "app/command.h"

namespace dipole::app {

// dipole compare --s1p MEASURED.s1p --frequency TARGET --length M --radius CM --height M
//                --ground G [--model ...] [--z0 OHMS] [--graph FILE] [--json]
int RunCompareCommand(const std::vector<std::string>& args, const CommandContext& context);
extern const char kCompareUsage[];

}  // namespace dipole::app
