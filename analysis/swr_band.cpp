#include "analysis/swr_band.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <vector>

#include "analysis/swr.h"

namespace dipole::analysis {

namespace {

using Cx = std::complex<Real>;

Cx ZOf(const PointSample& s) {
  return {s.input.re, s.input.im};
}

// The SWR's excess over the limit from Z(f) taken as the quadratic through three samples:
// across one step of a smooth model the impedance is a gentle curve even where the SWR is not.
struct QuadraticExcess {
  const PointSample* p[3];
  const BandSearch* search;

  Real operator()(Real f) const {
    Cx z = 0;
    for (int i = 0; i < 3; ++i) {
      Cx w = 1;
      for (int j = 0; j < 3; ++j) {
        if (j != i) w *= (f - p[j]->frequencyMHz) / (p[i]->frequencyMHz - p[j]->frequencyMHz);
      }
      z += w * ZOf(*p[i]);
    }
    PointSample m;
    m.frequencyMHz = f;
    m.input = {z.real(), z.imag()};
    return SwrOf(m, search->z0) - search->swrLimit;
  }
};

// Samples by frequency, so the two edges share the centre's neighbours.
class Samples {
 public:
  explicit Samples(const FrequencyEvaluation& evaluate) : evaluate_(evaluate) {}
  const PointSample& At(Real frequency) {
    auto it = taken_.find(frequency);
    if (it == taken_.end()) it = taken_.emplace(frequency, evaluate_(frequency)).first;
    return it->second;
  }
  // The sample nearest to `f` other than those at `a` and `b`.
  const PointSample* NearestOther(Real f, Real a, Real b) const {
    const PointSample* best = nullptr;
    for (const auto& [frequency, sample] : taken_) {
      if (frequency == a || frequency == b) continue;
      if (best == nullptr || std::fabs(frequency - f) < std::fabs(best->frequencyMHz - f)) {
        best = &sample;
      }
    }
    return best;
  }

 private:
  const FrequencyEvaluation& evaluate_;
  std::map<Real, PointSample> taken_;
};

std::optional<BandEdge> FindEdge(Samples& samples, const BandSearch& search,
                                 const PointSample& centre, int direction) {
  PointSample inside = centre;
  for (int k = 1; k <= search.steps; ++k) {
    const Real stepFrequency = search.centreMHz * (1 + direction * k * search.stepFraction);
    const PointSample outside = samples.At(stepFrequency);
    if (SwrOf(outside, search.z0) <= search.swrLimit) {
      inside = outside;
      continue;
    }
    const Real fInside = SwrOf(inside, search.z0) - search.swrLimit;
    const Real fOutside = SwrOf(outside, search.z0) - search.swrLimit;
    const auto excess = [&](Real frequency) {
      return SwrOf(samples.At(frequency), search.z0) - search.swrLimit;
    };
    std::optional<RootBracket> bracket;
    if (search.smooth) {
      // The crossing of a quadratic through this step's ends and the nearest other sample
      // (the step before, or the centre's neighbour on the other side) is within a few
      // hundred Hz of the edge, where Newton steps on the quadratic's slope finish it.
      const Real lo = std::min(inside.frequencyMHz, outside.frequencyMHz);
      const Real hi = std::max(inside.frequencyMHz, outside.frequencyMHz);
      const PointSample* third =
          samples.NearestOther(inside.frequencyMHz, inside.frequencyMHz, outside.frequencyMHz);
      if (third == nullptr) {
        third = &samples.At(search.centreMHz * (1 - direction * search.stepFraction));
      }
      const QuadraticExcess model{{&inside, &outside, third}, &search};
      const Real modelF0 = model(inside.frequencyMHz), modelF1 = model(outside.frequencyMHz);
      if (modelF0 * modelF1 < 0) {
        const RootBracket guess =
            FindRootByBrent(model, inside.frequencyMHz, modelF0, outside.frequencyMHz, modelF1,
                            {search.tolerance.x / 1000, search.tolerance.f / 10});
        const Real h = search.tolerance.x / 10;
        const Real slope = (model(guess.root + h) - model(guess.root - h)) / (2 * h);
        bracket = FindRootFromEstimate(excess, guess.root, excess(guess.root), slope, lo, hi,
                                       search.tolerance);
      }
    }
    if (!bracket) {
      bracket = (search.smooth ? FindRootByBrent : FindRootByBisection)(
          excess, inside.frequencyMHz, fInside, outside.frequencyMHz, fOutside, search.tolerance);
    }
    const PointSample edge = samples.At(bracket->root);
    return BandEdge{edge, SwrOf(edge, search.z0), bracket->toleranceMet};
  }
  return std::nullopt;
}

}  // namespace

Real SwrOf(const PointSample& sample, Real z0) {
  return StandingWaveRatio(sample.input, z0).value_or(std::numeric_limits<Real>::infinity());
}

SwrBand FindSwrBand(const FrequencyEvaluation& evaluate, const BandSearch& search) {
  SwrBand band;
  Samples samples(evaluate);
  band.centre = samples.At(search.centreMHz);
  band.centreSwr = SwrOf(band.centre, search.z0);
  if (!(band.centreSwr <= search.swrLimit)) {
    band.outcome = BandOutcome::MismatchedAtCentre;
    return band;
  }
  auto low = FindEdge(samples, search, band.centre, -1);
  auto high = low ? FindEdge(samples, search, band.centre, +1) : std::nullopt;
  if (!low || !high) {
    band.outcome = BandOutcome::EdgeOutOfReach;
    return band;
  }
  band.low = low;
  band.high = high;
  return band;
}

}  // namespace dipole::analysis
