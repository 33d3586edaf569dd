#include "app/plot_command.h"

#include <iostream>
#include <optional>

#include "app/graph_output.h"
#include "app/options.h"
#include "driver/exit_codes.h"
#include "driver/results_file.h"

namespace dipole::app {

const char kPlotUsage[] =
    "usage: dipole plot [--data PATH] [--config PATH] --graph PNG\n"
    "Draws the graph of an existing results file (default KERVANO.DAT) as the program shows\n"
    "it, laid out by HDWRE.CFG (or --config), and writes it to a PNG.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 usage, 3 plot warning.\n";

int RunPlotCommand(const std::vector<std::string>& args, const CommandContext& context) {
  Options options(args, {"data", "config", "graph"}, {});
  const std::filesystem::path png = options.Text("graph");
  const std::filesystem::path data =
      options.OptionalText("data").value_or(driver::kResultsFileName);
  std::optional<std::filesystem::path> config;
  if (auto text = options.OptionalText("config")) config = *text;
  if (png.empty() || data.empty() || (config && config->empty())) {
    throw UsageError("a path must not be empty");
  }
  if (const auto warning = WriteGraphPng(data, config, png, context.dataDirectories)) {
    std::cerr << "dipole plot: " << *warning << "\n";
    return driver::kExitPlotWarning;
  }
  return driver::kExitDone;
}

}  // namespace dipole::app
