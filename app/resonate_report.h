// The two printed forms of what "dipole resonate" finds.
#pragma once

#include <string>

#include "analysis/resonance.h"

namespace dipole::app {

std::string ResonateText(const analysis::ResonateReport& report);
std::string ResonateJson(const analysis::ResonateReport& report);  // one object and a line end

}  // namespace dipole::app
