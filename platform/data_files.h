#pragma once

#include <filesystem>
#include <string_view>

#include "platform/machine.h"

namespace dipole::platform {

// The first of machine.dataDirectories that holds `name`. None holds it: RunTimeError
// kFileNotFound whose message names the file and lists the places tried.
std::filesystem::path LocateDataFile(const Machine& machine, std::string_view name);

}  // namespace dipole::platform
