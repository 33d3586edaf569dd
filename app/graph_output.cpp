#include "app/graph_output.h"

#include "platform/png_writer.h"
#include "plot/graph.h"

namespace dipole::app {

std::optional<std::string> WriteGraphPng(platform::Machine& machine,
                                         const std::filesystem::path& dataFile,
                                         const std::optional<std::filesystem::path>& configFile,
                                         const std::filesystem::path& pngFile) {
  plot::PlotSources sources;
  sources.dataFile = dataFile;
  if (configFile) sources.configFile = *configFile;
  sources.interactive = false;
  const plot::PlotOutcome outcome = plot::PlotGraph(machine, sources);
  if (!outcome.drawn) return outcome.warning;
  platform::WritePng(machine.graphics.Pixels(), pngFile);
  return std::nullopt;
}

}  // namespace dipole::app
