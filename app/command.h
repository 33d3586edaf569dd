// What every command is handed besides its arguments. A new command is a function
// `int Run<Name>Command(const std::vector<std::string>& args, const CommandContext&)` with a
// usage text, listed in cli.cpp's command table.
#pragma once

#include "app/data_dirs.h"
#include "platform/data_files.h"

namespace dipole::app {

struct CommandContext {
  // Where GAUSS32.DAT and HDWRE.CFG are looked for, in order.
  platform::DataDirectories dataDirectories = DefaultDataDirectories();
};

}  // namespace dipole::app
