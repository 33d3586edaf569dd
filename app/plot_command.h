#pragma once

#include <string>
#include <vector>

namespace dipole::app {

// dipole plot [--data PATH] [--config PATH] --graph PNG
int RunPlotCommand(const std::vector<std::string>& args);
extern const char kPlotUsage[];

}  // namespace dipole::app
