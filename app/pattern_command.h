#pragma once

#include <string>
#include <vector>

#include "app/command.h"

namespace dipole::app {

// dipole pattern --frequency MHZ --length M --radius CM --height M --ground G [--model ...]
//                [--step DEG] [--graph FILE] [--csv FILE] [--json]
int RunPatternCommand(const std::vector<std::string>& args, const CommandContext& context);
extern const char kPatternUsage[];

}  // namespace dipole::app
