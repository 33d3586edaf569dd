// The searches of "dipole resonate" on functions whose roots, jumps and bands are known: the
// root finders, the length scan with its mode jumps, and the SWR band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "analysis/reactance_roots.h"
#include "analysis/root_finding.h"
#include "analysis/swr_band.h"

namespace dipole::analysis {
namespace {

// ---- root finders -------------------------------------------------------------------------

struct RootCase {
  const char* name;
  Real (*f)(Real);
  Real a, b, root;
};

// The steep line moves by 1e6 per unit: an x tolerance of 1e-4 alone leaves |f| near 100.
const RootCase kRootCases[] = {
    {"cube", [](Real x) { return x * x * x - 2; }, 0, 2, std::cbrt(Real(2))},
    {"cosine", [](Real x) { return std::cos(x) - x; }, 0, 1, 0.739085133215160641655L},
    {"steep line", [](Real x) { return 1e6L * (x - 0.3L); }, 0, 1, 0.3L},
    {"falling", [](Real x) { return std::exp(-x) - 0.5L; }, 0, 5, std::log(Real(2))},
};

using Finder = RootBracket (*)(const std::function<Real(Real)>&, Real, Real, Real, Real,
                               RootTolerance);

void ExpectPinsKnownRoots(Finder find) {
  const RootTolerance tolerance = {1e-4L, 1e-9L};
  for (const RootCase& c : kRootCases) {
    SCOPED_TRACE(c.name);
    const RootBracket r = find(c.f, c.a, c.f(c.a), c.b, c.f(c.b), tolerance);
    EXPECT_TRUE(r.toleranceMet);
    EXPECT_NEAR(r.root, c.root, 1e-4L);
    EXPECT_LE(std::fabs(c.f(r.root)), 1e-9L);
    EXPECT_EQ(r.fRoot, c.f(r.root));
    EXPECT_LE(std::fabs(r.other - r.root), 1e-4L);
    EXPECT_TRUE(r.fRoot == 0 || (r.fRoot > 0) != (r.fOther > 0));  // still a bracket
  }
}

TEST(FindRootByBrent, PinsKnownRootsInXAndInF) {
  ExpectPinsKnownRoots(FindRootByBrent);
}
TEST(FindRootByBisection, PinsKnownRootsInXAndInF) {
  ExpectPinsKnownRoots(FindRootByBisection);
}

TEST(FindRootByBrent, NeedsFewEvaluationsOnASmoothRoot) {
  int calls = 0;
  auto f = [&](Real x) {
    ++calls;
    return std::cos(x) - x;
  };
  FindRootByBrent(f, 0, 1, 1, std::cos(Real(1)) - 1, {1e-4L, 1e-12L});
  EXPECT_LE(calls, 12);  // bisection alone would need about 40
}

TEST(RootFinders, ReportAJumpAsUnmetWithTheBracketAroundIt) {
  auto step = [](Real x) { return x < 0.625L ? Real(-1) : Real(1); };
  for (Finder find : {FindRootByBrent, FindRootByBisection}) {
    const RootBracket r = find(step, 0, -1, 1, 1, {1e-4L, 1e-7L});
    EXPECT_FALSE(r.toleranceMet);
    EXPECT_LE(std::min(r.root, r.other), 0.625L);
    EXPECT_GE(std::max(r.root, r.other), 0.625L);
    EXPECT_LT(std::fabs(r.root - r.other), 1e-15L);
  }
}

TEST(RootFinders, ReturnAnEndThatIsARoot) {
  auto f = [](Real x) { return x - 2; };
  for (Finder find : {FindRootByBrent, FindRootByBisection}) {
    EXPECT_EQ(find(f, 2, 0, 5, 3, {1e-4L, 1e-7L}).root, 2);
    EXPECT_EQ(find(f, 0, -2, 2, 0, {1e-4L, 1e-7L}).root, 2);
  }
}

TEST(FindRootFromEstimate, PinsKnownRootsFromNearbyInFewEvaluations) {
  // Started a little off the root with a slope 30 % wrong, as a coarse count leaves them.
  const RootTolerance tolerance = {1e-4L, 1e-9L};
  for (const RootCase& c : kRootCases) {
    SCOPED_TRACE(c.name);
    const Real x = c.root + 0.01L * (c.b - c.a);
    const Real h = 1e-6L;
    const Real slope = 1.3L * (c.f(c.root + h) - c.f(c.root - h)) / (2 * h);
    int evaluations = 0;
    auto counted = [&](Real v) {
      ++evaluations;
      return c.f(v);
    };
    const std::optional<RootBracket> r =
        FindRootFromEstimate(counted, x, c.f(x), slope, c.a, c.b, tolerance);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->toleranceMet);
    EXPECT_NEAR(r->root, c.root, 1e-4L);
    EXPECT_LE(std::fabs(c.f(r->root)), 1e-9L);
    EXPECT_LE(std::fabs(r->other - r->root), 1e-4L);
    EXPECT_TRUE(r->fRoot == 0 || (r->fRoot > 0) != (r->fOther > 0));
    EXPECT_LE(evaluations, 7);
  }
}

TEST(FindRootFromEstimate, GivesUpOutsideItsRangeOrWithoutASignChange) {
  const RootTolerance tolerance = {1e-4L, 1e-9L};
  auto line = [](Real x) { return x - 5; };
  EXPECT_FALSE(FindRootFromEstimate(line, 0, line(0), 1, -1, 1, tolerance));
  auto positive = [](Real x) { return x * x + 1; };
  EXPECT_FALSE(FindRootFromEstimate(positive, 1, positive(1), 2, -10, 10, tolerance));
}

// ---- the length scan on injected reactances -----------------------------------------------

PointSample Sample(Real length, Real reactance, int16_t modes) {
  PointSample s;
  s.lengthMetres = length;
  s.input = {50, reactance};
  s.modes = modes;
  return s;
}

LengthScan UnitScan() {
  LengthScan scan;
  scan.startMetres = 0;
  scan.stopMetres = 10;
  scan.steps = 10;
  scan.tolerance = {1e-4L, 1e-9L};
  return scan;
}

TEST(FindReactanceRoots, NamesEachSignChangeByItsDirection) {
  // + until 2.5, - until 7.25, + after: an anti-resonance, then a resonance.
  auto evaluate = [](Real l) { return Sample(l, (l - 2.5L) * (l - 7.25L), 3); };
  const auto roots = FindReactanceRoots(evaluate, UnitScan());
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].kind, RootKind::AntiResonance);
  EXPECT_EQ(roots[1].kind, RootKind::Resonance);
  EXPECT_NEAR(roots[0].root->lengthMetres, 2.5L, 1e-9L);
  EXPECT_NEAR(roots[1].root->lengthMetres, 7.25L, 1e-9L);
  for (const auto& r : roots) {
    EXPECT_TRUE(r.toleranceMet);
    EXPECT_LE(r.before.lengthMetres, r.root->lengthMetres);
    EXPECT_GE(r.after.lengthMetres, r.root->lengthMetres);
  }
}

TEST(FindReactanceRoots, CallsAChangeOfModeCountBetweenStepsAModeJumpAndDoesNotRefineIt) {
  // The reactance turns from + to - at 4.5, where the count goes from 3 to 4 (as a one-mode
  // solution's pole does near a full wavelength); a genuine resonance follows at 8.5.
  int calls = 0;
  auto evaluate = [&](Real l) {
    ++calls;
    if (l < 4.5L) return Sample(l, 100, 3);
    return Sample(l, l - 8.5L, 4);
  };
  const auto roots = FindReactanceRoots(evaluate, UnitScan());
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].kind, RootKind::ModeJump);
  EXPECT_FALSE(roots[0].root.has_value());
  EXPECT_EQ(roots[0].before.lengthMetres, 4);
  EXPECT_EQ(roots[0].after.lengthMetres, 5);
  EXPECT_EQ(roots[0].before.modes, 3);
  EXPECT_EQ(roots[0].after.modes, 4);
  EXPECT_EQ(roots[1].kind, RootKind::Resonance);
  EXPECT_NEAR(roots[1].root->lengthMetres, 8.5L, 1e-9L);
  // The steps plus the resonance's refinement only: no sample was spent inside (4, 5).
  EXPECT_LT(calls, 11 + 15);
}

TEST(FindReactanceRoots, CallsARootOnAModeChangeInsideAStepAModeJump) {
  // Both ends of the step 5..6 end with 3 modes; the sign flips where a narrow 4-mode stretch
  // begins, so the refinement lands on the change of count, not on a zero of X.
  auto evaluate = [](Real l) {
    if (l < 5.4L) return Sample(l, -20, 3);
    if (l < 5.45L) return Sample(l, 30, 4);
    return Sample(l, 20, 3);
  };
  const auto roots = FindReactanceRoots(evaluate, UnitScan());
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0].kind, RootKind::ModeJump);
  EXPECT_EQ(roots[0].before.modes, 3);
  EXPECT_EQ(roots[0].after.modes, 4);
  EXPECT_NEAR(roots[0].before.lengthMetres, 5.4L, 1e-12L);
}

TEST(FindReactanceRoots, ReportsNothingWithoutASignChange) {
  auto evaluate = [](Real l) { return Sample(l, -1 - l, 3); };
  EXPECT_TRUE(FindReactanceRoots(evaluate, UnitScan()).empty());
}

// ---- the band search on injected SWRs -----------------------------------------------------

// A real impedance of swr * z0 has exactly that SWR.
FrequencyEvaluation SwrCurve(Real (*swr)(Real)) {
  return [swr](Real f) {
    PointSample s;
    s.frequencyMHz = f;
    s.input = {50 * swr(f), 0};
    s.modes = 3;
    return s;
  };
}

BandSearch At10MHz() {
  BandSearch search;
  search.centreMHz = 10;
  return search;
}

TEST(FindSwrBand, FindsBothEdgesOfAParabola) {
  // SWR 1.5 at 10 MHz, 2 at 9.5 and at 10.75 MHz.
  auto swr = [](Real f) {
    return f < 10 ? 1.5L + 2 * (f - 10) * (f - 10) : 1.5L + (f - 10) * (f - 10) / 1.125L;
  };
  const SwrBand band = FindSwrBand(SwrCurve(swr), At10MHz());
  ASSERT_EQ(band.outcome, BandOutcome::Found);
  EXPECT_NEAR(band.low->sample.frequencyMHz, 9.5L, 0.001L);
  EXPECT_NEAR(band.high->sample.frequencyMHz, 10.75L, 0.001L);
  EXPECT_NEAR(band.low->swr, 2, 1e-6L);
  EXPECT_NEAR(band.high->swr, 2, 1e-6L);
  EXPECT_EQ(band.centreSwr, 1.5L);
}

TEST(FindSwrBand, TakesTheEdgeNearestTheCentre) {
  // Above 2 from 10.25 to 11 MHz only (and below 9.5 MHz): a bisection from the centre
  // straight to +30 % would miss the upper edge.
  auto swr = [](Real f) { return (f > 10.25L && f < 11) || f < 9.5L ? Real(3) : Real(1.2L); };
  const SwrBand band = FindSwrBand(SwrCurve(swr), At10MHz());
  ASSERT_EQ(band.outcome, BandOutcome::Found);
  EXPECT_NEAR(band.high->sample.frequencyMHz, 10.25L, 0.001L);
  EXPECT_NEAR(band.low->sample.frequencyMHz, 9.5L, 0.001L);
}

TEST(FindSwrBand, HasNoBandWhenMismatchedAtTheCentreOrAnEdgeIsOutOfReach) {
  struct Case {
    const char* name;
    Real (*swr)(Real);
    BandOutcome outcome;
  };
  const Case cases[] = {
      {"mismatched", [](Real) { return Real(2.5L); }, BandOutcome::MismatchedAtCentre},
      {"flat", [](Real) { return Real(1.1L); }, BandOutcome::EdgeOutOfReach},
      {"upper edge at +31 %", [](Real f) { return f < 13.1L ? Real(1.1L) : Real(3); },
       BandOutcome::EdgeOutOfReach},
      {"lower edge at -31 %", [](Real f) { return f > 6.9L ? Real(1.1L) : Real(3); },
       BandOutcome::EdgeOutOfReach},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SwrBand band = FindSwrBand(SwrCurve(c.swr), At10MHz());
    EXPECT_EQ(band.outcome, c.outcome);
    EXPECT_FALSE(band.low || band.high);
  }
}

TEST(FindSwrBand, TheSmoothSearchFindsTheBisectionsEdgesWithFewerEvaluations) {
  // A dipole near resonance as a series circuit, R rising with f^2 (Q 12, 10 MHz, 40 to
  // 110 ohm): the smooth search's quadratic and Newton steps against bisection in 1 % steps.
  struct Case {
    Real r0, q, z0;
  };
  for (const Case& c : {Case{70, 12, 50}, Case{45, 8, 50}, Case{110, 15, 75}}) {
    SCOPED_TRACE(static_cast<double>(c.r0));
    int evaluations = 0;
    const FrequencyEvaluation circuit = [&](Real f) {
      ++evaluations;
      PointSample s;
      s.frequencyMHz = f;
      const Real u = f / 10;
      s.input = {c.r0 * u * u, c.q * c.r0 * (u - 1 / u) + 3};
      return s;
    };
    BandSearch bisection = At10MHz();
    bisection.z0 = c.z0;
    const SwrBand reference = FindSwrBand(circuit, bisection);
    const int referenceEvaluations = evaluations;
    BandSearch smooth = bisection;
    smooth.smooth = true;
    smooth.stepFraction = 0.02L;
    smooth.steps = 15;
    evaluations = 0;
    const SwrBand band = FindSwrBand(circuit, smooth);
    ASSERT_EQ(reference.outcome, BandOutcome::Found);
    ASSERT_EQ(band.outcome, BandOutcome::Found);
    EXPECT_NEAR(band.low->sample.frequencyMHz, reference.low->sample.frequencyMHz, 1e-5L);
    EXPECT_NEAR(band.high->sample.frequencyMHz, reference.high->sample.frequencyMHz, 1e-5L);
    EXPECT_NEAR(band.low->swr, 2, 1e-6L);
    EXPECT_NEAR(band.high->swr, 2, 1e-6L);
    EXPECT_TRUE(band.low->toleranceMet && band.high->toleranceMet);
    EXPECT_LT(evaluations, referenceEvaluations / 2)
        << evaluations << " against " << referenceEvaluations;
  }
}

TEST(FindSwrBand, FindsEdgesJustInsideThirtyPerCent) {
  auto swr = [](Real f) { return f > 7.05L && f < 12.95L ? Real(1.1L) : Real(3); };
  const SwrBand band = FindSwrBand(SwrCurve(swr), At10MHz());
  ASSERT_EQ(band.outcome, BandOutcome::Found);
  EXPECT_NEAR(band.low->sample.frequencyMHz, 7.05L, 0.001L);
  EXPECT_NEAR(band.high->sample.frequencyMHz, 12.95L, 0.001L);
}

}  // namespace
}  // namespace dipole::analysis
