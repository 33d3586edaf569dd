// The graph of a results data file as a PNG: the plotter's drawing on a framebuffer of its
// own, written pixel for pixel.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/data_files.h"

namespace dipole::app {

// Draws `dataFile` as the plotter does, reading `configFile` (or "HDWRE.CFG" from
// `dataDirectories`), and writes the screen to `pngFile`. The plotter's warning is returned
// instead when it refuses the data; nothing is written then. File failures are
// RunTimeErrors naming the file.
std::optional<std::string> WriteGraphPng(const std::filesystem::path& dataFile,
                                         const std::optional<std::filesystem::path>& configFile,
                                         const std::filesystem::path& pngFile,
                                         const platform::DataDirectories& dataDirectories);

}  // namespace dipole::app
