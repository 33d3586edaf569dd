#include "analysis/resonance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "solver/sweep_point.h"

namespace dipole::analysis {

ResonateReport ComputeResonateReport(const solver::GaussRule& rule, const ResonateSetting& setting,
                                     Real z0) {
  ResonateReport report;
  report.setting = setting;
  report.z0 = z0;
  report.wavelength = solver::WavelengthOf(setting.frequencyMHz);
  report.roots = FindReactanceRoots(
      [&](Real length) { return SamplePoint(rule, setting, length, setting.frequencyMHz); },
      ResonanceScan(report.wavelength));
  for (std::size_t i = 0; i < report.roots.size(); ++i) {
    if (report.roots[i].kind == RootKind::Resonance) {
      report.firstResonance = i;
      break;
    }
  }
  if (!report.firstResonance) return report;
  const Real length = report.roots[*report.firstResonance].root->lengthMetres;
  BandSearch search;
  search.centreMHz = setting.frequencyMHz;
  search.z0 = z0;
  report.band = FindSwrBand(
      [&](Real frequency) { return SamplePoint(rule, setting, length, frequency); }, search);
  return report;
}

namespace {

constexpr Real kLightSpeedMHzMetres = 299.792458L;  // c in m * MHz, the accurate engine's

bool NonNegative(const PointSample& s) {
  return s.input.im >= 0;
}

// The accurate engine at a fixed count, collecting its warnings.
class AccurateSampler {
 public:
  AccurateSampler(ModelSolver& solver, const ResonateSetting& setting,
                  std::vector<std::string>& warnings)
      : solver_(solver), setting_(setting), warnings_(warnings) {}

  PointSample operator()(Real lengthMetres, Real frequencyMHz, int segments) {
    DipoleSetting d;
    d.frequencyMHz = frequencyMHz;
    d.lengthMetres = lengthMetres;
    d.radiusCm = setting_.radiusCm;
    d.height = setting_.height;
    d.perfectGround = setting_.perfectGround;
    d.conductivity = setting_.conductivity;
    d.permittivity = setting_.permittivity;
    const ModelPoint p = solver_.SolveWithSegments(d, segments);
    for (const std::string& w : p.warnings) {
      if (std::find(warnings_.begin(), warnings_.end(), w) == warnings_.end()) {
        warnings_.push_back(w);
      }
    }
    PointSample sample;
    sample.lengthMetres = lengthMetres;
    sample.frequencyMHz = frequencyMHz;
    sample.input = {p.impedance.real(), p.impedance.imag()};
    sample.segments = p.segments;
    return sample;
  }

 private:
  ModelSolver& solver_;
  const ResonateSetting& setting_;
  std::vector<std::string>& warnings_;
};

// Even, at least 4: `perWavelength` segments per wavelength of `lengthMetres`.
int SegmentsFor(Real lengthMetres, Real wavelength, Real perWavelength) {
  const int half = static_cast<int>(std::ceil(perWavelength * lengthMetres / wavelength / 2));
  return std::max(4, 2 * half);
}

// The root of the reactance near `guess` at a fixed count: a bracket of +-0.5 % around it,
// widened until the reactance changes sign across it (none after a few widenings).
// Brent's method on a bracket a, b of one count.
ReactanceRoot RefineRoot(AccurateSampler& sample, const PointSample& a, const PointSample& b,
                         RootTolerance tolerance) {
  std::vector<PointSample> taken = {a, b};
  auto reactance = [&](Real length) {
    taken.push_back(sample(length, a.frequencyMHz, a.segments));
    return taken.back().input.im;
  };
  const RootBracket bracket =
      FindRootByBrent(reactance, a.lengthMetres, a.input.im, b.lengthMetres, b.input.im, tolerance);
  const auto sampleAt = [&](Real length) {
    return *std::find_if(taken.rbegin(), taken.rend(),
                         [&](const PointSample& s) { return s.lengthMetres == length; });
  };
  ReactanceRoot root;
  root.kind = NonNegative(a.lengthMetres < b.lengthMetres ? b : a) ? RootKind::Resonance
                                                                   : RootKind::AntiResonance;
  root.root = sampleAt(bracket.root);
  const PointSample other = sampleAt(bracket.other);
  root.before = bracket.root <= bracket.other ? *root.root : other;
  root.after = bracket.root <= bracket.other ? other : *root.root;
  root.toleranceMet = bracket.toleranceMet;
  return root;
}

// The root of the reactance near `guess` at a fixed count: a bracket of +-0.5 % around it,
// widened until the reactance changes sign across it (none after a few widenings).
std::optional<ReactanceRoot> RootNear(AccurateSampler& sample, Real frequencyMHz, int segments,
                                      Real guess, RootTolerance tolerance) {
  Real half = guess * Real(0.005L);
  PointSample a = sample(guess - half, frequencyMHz, segments);
  PointSample b = sample(guess + half, frequencyMHz, segments);
  for (int tries = 0; tries < 4 && NonNegative(a) == NonNegative(b); ++tries) {
    half *= 2;
    if (guess - half <= 0) return std::nullopt;
    a = sample(guess - half, frequencyMHz, segments);
    b = sample(guess + half, frequencyMHz, segments);
  }
  if (NonNegative(a) == NonNegative(b)) return std::nullopt;
  return RefineRoot(sample, a, b, tolerance);
}

}  // namespace

ResonateReport ComputeAccurateResonateReport(ModelSolver& solver, const ResonateSetting& setting,
                                             Real z0) {
  ResonateReport report;
  report.setting = setting;
  report.z0 = z0;
  report.model = Model::kAccurate;
  report.groundName =
      setting.perfectGround ? "perfect" : GroundModelName(solver.choice().groundModel);
  const Real f = setting.frequencyMHz;
  const Real lambda = kLightSpeedMHzMetres / f;
  report.wavelength = lambda;
  solver.ExpectLengthsUpTo(Real(1.2L) * lambda * Real(1.1L));
  AccurateSampler sample(solver, setting, report.warnings);
  const RootTolerance tolerance = ResonanceScan(lambda).tolerance;
  // Roots on the way to the final count need their length only.
  const RootTolerance lengthOnly = {tolerance.x, std::numeric_limits<Real>::max()};

  // The scan brackets the roots at a coarse count, where they are found first.
  const Real step = Real(0.05L) * lambda;
  const int fixed = solver.choice().segments;
  const int scanSegments = fixed != 0 ? fixed : SegmentsFor(Real(1.2L) * lambda, lambda, 10);
  std::vector<PointSample> scan;
  for (int i = 0; i <= 20; ++i)
    scan.push_back(sample(Real(0.2L) * lambda + step * i, f, scanSegments));
  struct Guess {
    Real length;
    bool resonance;
  };
  std::vector<Guess> guesses;  // linear between the scan's neighbours
  for (std::size_t i = 0; i + 1 < scan.size(); ++i) {
    const PointSample& x = scan[i];
    const PointSample& y = scan[i + 1];
    if (NonNegative(x) == NonNegative(y)) continue;
    guesses.push_back({x.lengthMetres - x.input.im * (y.lengthMetres - x.lengthMetres) /
                                            (y.input.im - x.input.im),
                       NonNegative(y)});
  }

  // The count: the engine's own automatic choice (doubling until the impedance moves by
  // under 0.05 % + 0.05 ohm, thinwire/thinwire.h) at the first resonance, found first at a
  // coarse count; its warnings (not converged, thick wire) are the answer's. The criterion
  // on the impedance holds the reactance, and so the resonant length, to about 0.05 ohm
  // over dX/dL (some 80 ohm per metre at a half wave): under a millimetre.
  int segments = fixed != 0 ? fixed : scanSegments;
  const auto firstGuess =
      std::find_if(guesses.begin(), guesses.end(), [](const Guess& g) { return g.resonance; });
  if (fixed == 0) {
    Real at = lambda / 2;  // no resonance to converge on: a half wave
    if (firstGuess != guesses.end()) {
      const int coarse = SegmentsFor(firstGuess->length, lambda, 10);
      const std::optional<ReactanceRoot> root =
          RootNear(sample, f, coarse, firstGuess->length, lengthOnly);
      at = root ? root->root->lengthMetres : firstGuess->length;
    }
    DipoleSetting d;
    d.frequencyMHz = f;
    d.lengthMetres = at;
    d.radiusCm = setting.radiusCm;
    d.height = setting.height;
    d.perfectGround = setting.perfectGround;
    d.conductivity = setting.conductivity;
    d.permittivity = setting.permittivity;
    const ModelPoint chosen = solver.SolveWithSegments(d, 0);
    segments = chosen.segments;
    for (const std::string& w : chosen.warnings) {
      if (std::find(report.warnings.begin(), report.warnings.end(), w) == report.warnings.end()) {
        report.warnings.push_back(w);
      }
    }
  }
  report.segments = segments;

  for (const Guess& g : guesses) {
    const std::optional<ReactanceRoot> root = RootNear(sample, f, segments, g.length, tolerance);
    if (!root) continue;
    const bool known = std::any_of(report.roots.begin(), report.roots.end(), [&](const auto& r) {
      return std::fabs(r.root->lengthMetres - root->root->lengthMetres) < tolerance.x;
    });
    if (!known) report.roots.push_back(*root);
  }
  std::sort(report.roots.begin(), report.roots.end(), [](const auto& x, const auto& y) {
    return x.root->lengthMetres < y.root->lengthMetres;
  });
  for (std::size_t i = 0; i < report.roots.size(); ++i) {
    if (report.roots[i].kind == RootKind::Resonance) {
      report.firstResonance = i;
      break;
    }
  }
  if (!report.firstResonance) return report;
  const Real length = report.roots[*report.firstResonance].root->lengthMetres;
  solver.ExpectLengthsUpTo(0);  // each band frequency tabulates the ground for this length
  BandSearch search;
  search.centreMHz = f;
  search.z0 = z0;
  search.smooth = true;
  // Steps of 2 % to the same 30 %: a smooth curve needs no finer look for its crossing.
  search.stepFraction = Real(0.02L);
  search.steps = 15;
  report.band =
      FindSwrBand([&](Real frequency) { return sample(length, frequency, segments); }, search);
  return report;
}

}  // namespace dipole::analysis
