// Everything "dipole resonate" finds for one dipole: the roots of the input reactance along
// the length at the design frequency, and the SWR band of the shortest resonant length.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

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
};

// Scans 0.2 to 1.2 wavelengths at the setting's frequency, refines the roots, and for the
// shortest resonant length finds its SWR <= 2 band against z0.
ResonateReport ComputeResonateReport(const solver::GaussRule& rule, const ResonateSetting& setting,
                                     Real z0);

}  // namespace dipole::analysis
