#pragma once

#include <filesystem>
#include <vector>

namespace dipole::app {

// Where the data files are looked for: the current directory, beside the executable,
// then the installed data directory.
std::vector<std::filesystem::path> DefaultDataDirectories();

}  // namespace dipole::app
