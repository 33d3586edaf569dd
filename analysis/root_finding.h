// One-dimensional root finders on a bracket whose ends have values of opposite sign (or one
// of them 0). Both stop only when the root is pinned in x *and* the value there is small:
// a tolerance in x alone leaves |f| as large as slope * tolerance, which for a reactance is
// far from zero.
#pragma once

#include <functional>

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

// Plain bisection; the root reported is the last midpoint evaluated.
RootBracket FindRootByBisection(const std::function<Real(Real)>& f, Real a, Real fa, Real b,
                                Real fb, RootTolerance tolerance);

}  // namespace dipole::analysis
