#include "app/cli.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/compare_command.h"
#include "app/interactive.h"
#include "app/options.h"
#include "app/pattern_command.h"
#include "app/plot_command.h"
#include "app/point_command.h"
#include "app/resonate_command.h"
#include "app/sweep_command.h"
#include "driver/exit_codes.h"
#include "platform/runtime_error.h"
#include "platform/safe_output.h"

namespace dipole::app {

namespace {

using driver::kExitError;
using driver::kExitUsage;

const char kUsage[] =
    "usage: dipole                 the interactive program\n"
    "       dipole sweep ...       one sweep, its results file, graph and table\n"
    "       dipole plot ...        the graph of a results file as a PNG\n"
    "       dipole point ...       one point, all results (dipole point --help)\n"
    "       dipole resonate ...    the resonant length, its SWR band, the other roots\n"
    "       dipole pattern ...     the radiation pattern: gain, takeoff angle, polar plots\n"
    "       dipole compare ...     a measured Touchstone one-port against the model\n"
    "       dipole --help | --version\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* usage;
};

const Command kCommands[] = {
    {"point", RunPointCommand, kPointUsage},       {"sweep", RunSweepCommand, kSweepUsage},
    {"plot", RunPlotCommand, kPlotUsage},          {"resonate", RunResonateCommand, kResonateUsage},
    {"pattern", RunPatternCommand, kPatternUsage}, {"compare", RunCompareCommand, kCompareUsage},
};

bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// What was printed must have arrived: a full disk or /dev/full is exit 1, not 0.
int Flushed(const std::string& name, int status) {
  try {
    platform::FlushStandardOutput();
  } catch (const RunTimeError& error) {
    std::cerr << name << ": error " << error.number() << ": " << error.what() << "\n";
    return kExitError;
  }
  return status;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    try {
      return RunInteractive();
    } catch (const RunTimeError& error) {
      std::cerr << "dipole: error " << error.number() << ": " << error.what() << "\n";
      return kExitError;
    }
  }
  platform::HoldStandardOutput();
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    std::cout << kUsage;
    return Flushed("dipole", 0);
  }
  if (first == "--version") {
    std::cout << "dipole " << DIPOLE_VERSION << "\n";
    return Flushed("dipole", 0);
  }
  for (const Command& command : kCommands) {
    if (first != command.name) continue;
    const std::string name = std::string("dipole ") + command.name;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (WantsHelp(rest)) {
      std::cout << command.usage;
      return Flushed(name, 0);
    }
    try {
      return Flushed(name, command.run(rest));
    } catch (const UsageError& error) {
      std::cerr << "dipole " << command.name << ": " << error.what() << "\n" << command.usage;
      return kExitUsage;
    } catch (const RunTimeError& error) {
      std::cerr << "dipole " << command.name << ": error " << error.number() << ": " << error.what()
                << "\n";
      return kExitError;
    }
  }
  std::cerr << "dipole: unknown command '" << first << "'\n" << kUsage;
  return kExitUsage;
}

}  // namespace dipole::app
