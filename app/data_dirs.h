#pragma once

#include <filesystem>
#include <vector>

namespace dipole::app {

// Where the data files are looked for: the current directory, beside the executable,
// then the installed data directory (first as found from the executable, then as
// configured), each place once.
std::vector<std::filesystem::path> DefaultDataDirectories();

}  // namespace dipole::app
