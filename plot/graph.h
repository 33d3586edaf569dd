// The plotter: reads the display configuration and the results data file, draws the graph.
#pragma once

#include <filesystem>
#include <string>

#include "platform/machine.h"

namespace dipole::plot {

struct PlotSources {
  std::filesystem::path dataFile = "KERVANO.DAT";
  // Empty: "HDWRE.CFG" found through platform::LocateDataFile.
  std::filesystem::path configFile;
  // Batch use draws and returns without the warning screen or the key waits.
  bool interactive = true;
};

struct PlotOutcome {
  bool drawn = false;   // the graph is on machine.graphics, the closing key left waiting
  std::string warning;  // otherwise the warning shown, e.g. "WARNING!  Error in X data."
};

// Failures of file input end the run with a RunTimeError naming the file.
PlotOutcome PlotGraph(platform::Machine& machine, const PlotSources& sources);

}  // namespace dipole::plot
