#include "analysis/swr_band.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/swr.h"

namespace dipole::analysis {

namespace {

std::optional<BandEdge> FindEdge(const FrequencyEvaluation& evaluate, const BandSearch& search,
                                 const PointSample& centre, int direction) {
  PointSample inside = centre;
  for (int k = 1; k <= search.steps; ++k) {
    const PointSample outside =
        evaluate(search.centreMHz * (1 + direction * k * search.stepFraction));
    if (SwrOf(outside, search.z0) <= search.swrLimit) {
      inside = outside;
      continue;
    }
    std::vector<PointSample> taken = {inside, outside};
    auto excess = [&](Real frequency) {
      taken.push_back(evaluate(frequency));
      return SwrOf(taken.back(), search.z0) - search.swrLimit;
    };
    const RootBracket bracket = (search.smooth ? FindRootByBrent : FindRootByBisection)(
        excess, inside.frequencyMHz, SwrOf(inside, search.z0) - search.swrLimit,
        outside.frequencyMHz, SwrOf(outside, search.z0) - search.swrLimit, search.tolerance);
    const PointSample edge = *std::find_if(taken.rbegin(), taken.rend(), [&](const auto& s) {
      return s.frequencyMHz == bracket.root;
    });
    return BandEdge{edge, SwrOf(edge, search.z0), bracket.toleranceMet};
  }
  return std::nullopt;
}

}  // namespace

Real SwrOf(const PointSample& sample, Real z0) {
  return StandingWaveRatio(sample.input, z0).value_or(std::numeric_limits<Real>::infinity());
}

SwrBand FindSwrBand(const FrequencyEvaluation& evaluate, const BandSearch& search) {
  SwrBand band;
  band.centre = evaluate(search.centreMHz);
  band.centreSwr = SwrOf(band.centre, search.z0);
  if (!(band.centreSwr <= search.swrLimit)) {
    band.outcome = BandOutcome::MismatchedAtCentre;
    return band;
  }
  auto low = FindEdge(evaluate, search, band.centre, -1);
  auto high = low ? FindEdge(evaluate, search, band.centre, +1) : std::nullopt;
  if (!low || !high) {
    band.outcome = BandOutcome::EdgeOutOfReach;
    return band;
  }
  band.low = low;
  band.high = high;
  return band;
}

}  // namespace dipole::analysis
