#include "app/plot_command.h"

#include <iostream>
#include <optional>

#include "app/batch_machine.h"
#include "app/graph_output.h"
#include "app/options.h"
#include "app/output_checks.h"
#include "driver/results_file.h"
#include "platform/data_files.h"
#include "plot/display_check.h"
#include "plot/display_config.h"

namespace dipole::app {

const char kPlotUsage[] =
    "usage: dipole plot [--data PATH] [--config PATH] --graph PNG\n"
    "Draws the graph of an existing results file (default KERVANO.DAT) as the program shows\n"
    "it, laid out by HDWRE.CFG (or --config), and writes it to a PNG.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 usage or an output on\n"
    "an input, 3 plot warning or a display configuration the picture cannot have.\n";

int RunPlotCommand(const std::vector<std::string>& args) {
  Options options(args, {"data", "config", "graph"}, {});
  const std::filesystem::path png = options.Text("graph");
  const std::filesystem::path data =
      options.OptionalText("data").value_or(driver::kResultsFileName);
  std::optional<std::filesystem::path> config;
  if (auto text = options.OptionalText("config")) config = *text;
  if (png.empty() || data.empty() || (config && config->empty())) {
    throw UsageError("a path must not be empty");
  }
  BatchMachine batch;
  const std::filesystem::path configPath =
      config ? *config : platform::LocateDataFile(batch.machine, "HDWRE.CFG");
  CheckOutputsBeforeTheRun(
      {{"--graph", png}},
      {{"--data", data}, {config ? "--config" : "the display configuration", configPath}});
  if (const auto fault =
          plot::DisplayConfigFault(plot::ReadDisplayConfig(configPath), configPath)) {
    std::cerr << "dipole plot: " << *fault << "\n";
    return kExitPlotWarning;
  }
  if (const auto warning = WriteGraphPng(batch.machine, data, config, png)) {
    std::cerr << "dipole plot: " << *warning << "\n";
    return kExitPlotWarning;
  }
  return 0;
}

}  // namespace dipole::app
