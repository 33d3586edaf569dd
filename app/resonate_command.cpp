#include "app/resonate_command.h"

#include <cmath>
#include <iostream>

#include "app/data_dirs.h"
#include "app/options.h"
#include "app/resonate_report.h"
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
  Options options(args, {"frequency", "radius", "height", "ground", "z0", "modes"}, {"json"});
  ResonateSetting setting;
  setting.frequencyMHz = options.Number("frequency");
  setting.radiusCm = options.Number("radius");
  setting.height = options.Number("height");
  const std::vector<Real> ground = options.NumberList("ground", 2, 2);
  setting.conductivity = ground[0];
  setting.permittivity = ground[1];
  const Real z0 = options.OptionalNumber("z0").value_or(50);
  const Real modes = options.OptionalNumber("modes").value_or(3);
  if (setting.frequencyMHz <= 0) throw UsageError("--frequency must be positive");
  if (setting.radiusCm < 0) throw UsageError("--radius must not be negative");
  if (setting.height < 0) throw UsageError("--height must not be negative");
  if (z0 <= 0) throw UsageError("--z0 must be positive");
  if (modes < 1 || modes > solver::kModeRetryLimit || modes != std::floor(modes)) {
    throw UsageError("--modes must be a whole number from 1 to " +
                     std::to_string(solver::kModeRetryLimit));
  }
  setting.modes = ToInt16(modes);

  const solver::GaussRule rule =
      solver::LoadGaussRule(DefaultDataDirectories(), solver::kGaussOrder);
  const ResonateReport report = ComputeResonateReport(rule, setting, z0);
  std::cout << (options.Has("json") ? ResonateJson(report) : ResonateText(report));
  return 0;
}

}  // namespace dipole::app
