// The graph of a results data file as a PNG: the plotter's drawing on a framebuffer of its
// own, written pixel for pixel.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "plot/data_file.h"

namespace dipole::app {

// Draws `data` (a results file, or its bytes in memory) as the plotter does, reading `configFile`
// (or "HDWRE.CFG" from the data directories), and writes the screen to `pngFile`. The plotter's
// warning is returned instead when it refuses the data; nothing is written then. File failures are
// RunTimeErrors naming the file.
std::optional<std::string> WriteGraphPng(const plot::DataSource& data,
                                         const std::optional<std::filesystem::path>& configFile,
                                         const std::filesystem::path& pngFile);

}  // namespace dipole::app
