#include "app/graph_output.h"

#include "app/data_dirs.h"
#include "platform/framebuffer_graphics.h"
#include "platform/png_writer.h"
#include "plot/graph.h"

namespace dipole::app {

std::optional<std::string> WriteGraphPng(const plot::DataSource& data,
                                         const std::optional<std::filesystem::path>& configFile,
                                         const std::filesystem::path& pngFile) {
  plot::PlotSources sources;
  sources.data = data;
  if (configFile) {
    sources.configFile = *configFile;
  } else {
    sources.configDirectories = DefaultDataDirectories();
  }
  platform::FramebufferGraphics screen;
  const plot::PlotOutcome outcome = plot::PlotGraph(sources, screen);
  if (!outcome.drawn) return outcome.warning;
  platform::WritePng(screen.Pixels(), pngFile);
  return std::nullopt;
}

}  // namespace dipole::app
