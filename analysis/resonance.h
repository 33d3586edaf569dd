// Everything "dipole resonate" finds for one dipole: the roots of the input reactance along
// the length at the design frequency, and the SWR band of the shortest resonant length.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/model_point.h"
#include "analysis/reactance_roots.h"
#include "analysis/sample_point.h"
#include "analysis/swr_band.h"
#include "platform/real.h"
#include "solver/gauss_rule.h"

namespace dipole::analysis {

struct ResonateReport {
  ResonateSetting setting;
  Real z0 = 50;
  Real wavelength = 0;  // metres, at setting.frequencyMHz
  std::vector<ReactanceRoot> roots;
  std::optional<std::size_t> firstResonance;  // index into roots
  std::optional<SwrBand> band;                // of the first resonance's length
  Model model = Model::kClassic;
  int segments = 0;                   // the accurate engine's count, used throughout
  const char* groundName = "";        // accurate: "sommerfeld", "reflection" or "perfect"
  std::vector<std::string> warnings;  // the accurate engine's, from every solve
};

// Scans 0.2 to 1.2 wavelengths at the setting's frequency, refines the roots, and for the
// shortest resonant length finds its SWR <= 2 band against z0.
ResonateReport ComputeResonateReport(const solver::GaussRule& rule, const ResonateSetting& setting,
                                     Real z0);

// The same search on the accurate engine (solver's choice is kAccurate; the wavelength is
// c / f with c = 299792458 m/s): a smooth model, so no mode jumps, and the band's edges by
// Brent's method. Every sample after the scan uses one segment count: the choice's, or
// else the engine's automatic count (the impedance converged to 0.05 % + 0.05 ohm) at the
// first resonance as a coarse count places it, or at a half wave when there is none; that
// solve's warnings (not converged, thick wire) join the report's. The scan itself (0.2 to 1.2
// wavelengths in steps of 0.05) runs at 10 segments per wavelength of the longest length and only
// brackets the roots; each bracket is checked, and moved by a step if needed, at the final count.
ResonateReport ComputeAccurateResonateReport(ModelSolver& solver, const ResonateSetting& setting,
                                             Real z0);

}  // namespace dipole::analysis
