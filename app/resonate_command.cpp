#include "app/resonate_command.h"

#include <cmath>
#include <iostream>
#include <string>
#include <tuple>

#include "app/data_dirs.h"
#include "app/options.h"
#include "app/quantities.h"
#include "app/resonate_report.h"
#include "app/value_checks.h"
#include "driver/exit_codes.h"
#include "platform/rounding.h"
#include "solver/sweep_point.h"

namespace dipole::app {

using analysis::ComputeResonateReport;
using analysis::ResonateReport;
using analysis::ResonateSetting;

const char kResonateUsage[] =
    "usage: dipole resonate --frequency MHZ --radius CM --height M --ground SIGMA,EPS_R\n"
    "                       [--z0 OHMS] [--modes N] [--json]\n"
    "Finds the lengths from 0.2 to 1.2 wavelengths at which the input reactance over ground\n"
    "changes sign (resonance: - to +, anti-resonance: + to -; a change that comes with a\n"
    "change of the mode count is a mode jump). For the shortest resonant length it gives the\n"
    "impedance, the SWR against --z0 (50 ohm), the modes used and the band of frequencies\n"
    "with an SWR of 2 or less. Every length is solved as \"dipole point\" solves it, from\n"
    "--modes (3) with its own retry.\n";

int RunResonateCommand(const std::vector<std::string>& args) {
  Options options(args, Join({kDipoleValueOptions, {"z0", "modes"}}), {"json"});
  if (options.Has("length")) throw UsageError("--length is what dipole resonate finds");
  ResonateSetting setting;
  setting.frequencyMHz = ReadFrequencyMHz(options);
  setting.radiusCm = ReadRadiusCm(options);
  setting.height = ReadLengthMetres(options, "height");
  std::tie(setting.conductivity, setting.permittivity) = ReadGround(options);
  const Real z0 = ReadZ0(options);
  setting.modes = ReadModes(options);
  CommandValues values;
  values.frequencyMHz = setting.frequencyMHz;
  values.radiusCm = setting.radiusCm;
  values.height = setting.height;
  values.conductivity = setting.conductivity;
  values.permittivity = setting.permittivity;
  RequireAcceptedValues(values);

  const solver::GaussRule rule =
      solver::LoadGaussRule(DefaultDataDirectories(), solver::kGaussOrder);
  const ResonateReport report = ComputeResonateReport(rule, setting, z0);
  // Built whole before anything is printed, so a failure leaves the output empty.
  const std::string text = options.Has("json") ? ResonateJson(report) : ResonateText(report);
  std::cout << text;
  return driver::kExitDone;
}

}  // namespace dipole::app
