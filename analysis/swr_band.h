// The band of frequencies around the design frequency over which a dipole of fixed length
// keeps its SWR at or below a limit. Frequencies in MHz.
#pragma once

#include <functional>
#include <optional>

#include "analysis/root_finding.h"
#include "analysis/sample_point.h"
#include "platform/real.h"

namespace dipole::analysis {

struct BandSearch {
  Real centreMHz = 0;
  Real z0 = 50;  // ohms
  Real swrLimit = 2;
  Real stepFraction = 0.01L;  // outward steps of 1 % of the centre ...
  int steps = 30;             // ... up to 30 % either side
  // Each edge to 1 kHz; the SWR there to 1e-6 as well, since the SWR moves by some 0.005 per
  // kHz at the edge of an HF dipole's band.
  RootTolerance tolerance = {0.001L, 1e-6L};
  // Bisection copes with the classic model's mode jumps; a smooth model (the accurate
  // engine) may take Brent's method, which needs far fewer evaluations for 1e-6.
  bool smooth = false;
};

struct BandEdge {
  PointSample sample;
  Real swr = 0;
  bool toleranceMet = false;  // false: the SWR jumps across the limit here (a mode jump)
};

enum class BandOutcome { Found, MismatchedAtCentre, EdgeOutOfReach };

struct SwrBand {
  BandOutcome outcome = BandOutcome::Found;
  PointSample centre;
  Real centreSwr = 0;
  std::optional<BandEdge> low, high;  // both when Found, neither otherwise
};

using FrequencyEvaluation = std::function<PointSample(Real frequencyMHz)>;

// SWR against a real z0; infinite when the resistance is not positive.
Real SwrOf(const PointSample& sample, Real z0);

// From the centre outwards in equal steps until the SWR exceeds the limit, then bisection
// between the last two steps, so each edge is the nearest one to the centre at the step's
// resolution. No band when the centre's SWR is above the limit or an edge lies beyond the
// last step.
SwrBand FindSwrBand(const FrequencyEvaluation& evaluate, const BandSearch& search);

}  // namespace dipole::analysis
