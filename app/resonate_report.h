// Everything "dipole resonate" finds for one dipole, and its two printed forms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/resonate_band.h"
#include "app/resonate_point.h"
#include "app/resonate_roots.h"
#include "platform/real.h"
#include "solver/gauss_rule.h"

namespace dipole::app {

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

std::string ResonateText(const ResonateReport& report);
std::string ResonateJson(const ResonateReport& report);  // one object and a line end

}  // namespace dipole::app
