// One-dimensional root finders on a bracket whose ends have values of opposite sign (or one
// of them 0). Both stop only when the root is pinned in x *and* the value there is small:
// a tolerance in x alone leaves |f| as large as slope * tolerance, which for a reactance is
// far from zero.
#pragma once

#include <functional>
#include <optional>

#include "platform/real.h"

namespace dipole::analysis {

struct RootTolerance {
  Real x = 0;  // the bracket around the root may be at most this wide
  Real f = 0;  // and |f(root)| at most this
};

// The result and the last bracket: `root` (value fRoot) and `other` (fOther) enclose the
// sign change. toleranceMet is false when the bracket shrank to the resolution of Real with
// |f| still above the tolerance (a jump of f, not a root).
struct RootBracket {
  Real root = 0;
  Real fRoot = 0;
  Real other = 0;
  Real fOther = 0;
  bool toleranceMet = false;
};

// Brent's method (zeroin: inverse quadratic interpolation, secant and bisection). When the
// x tolerance is reached with |f| too large, the x tolerance is divided by 16 and the search
// goes on.
RootBracket FindRootByBrent(const std::function<Real(Real)>& f, Real a, Real fa, Real b, Real fb,
                            RootTolerance tolerance);

// For a smooth f with a root near x (fx = f(x)) and an estimate of its slope there: Newton
// steps on that slope, the slope updated by the secant after each, at most `steps` of them
// until |f| <= tolerance.f; then, unless a sample of the other sign lies within tolerance.x / 2,
// one sample across the root (twice the last Newton step, at least tolerance.x / 8, at most
// tolerance.x / 2 away), and Brent's method on the tightest bracket of the samples. Near a
// simple root this takes two to four evaluations where a bracket of the scan's width takes
// eight or more. Nothing when a step would leave [lo, hi] or no sign change turned up: the
// caller brackets the root another way.
std::optional<RootBracket> FindRootFromEstimate(const std::function<Real(Real)>& f, Real x, Real fx,
                                                Real slope, Real lo, Real hi,
                                                RootTolerance tolerance, int steps = 4);

// Plain bisection; the root reported is the last midpoint evaluated.
RootBracket FindRootByBisection(const std::function<Real(Real)>& f, Real a, Real fa, Real b,
                                Real fb, RootTolerance tolerance);

}  // namespace dipole::analysis
