#pragma once

#include <string>
#include <vector>

#include "app/command.h"

namespace dipole::app {

// dipole plot [--data PATH] [--config PATH] --graph PNG
int RunPlotCommand(const std::vector<std::string>& args, const CommandContext& context = {});
extern const char kPlotUsage[];

}  // namespace dipole::app
