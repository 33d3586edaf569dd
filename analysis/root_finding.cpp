/*
 * Narrows a sign change of a scalar function down to a root by interpolation, by bisection or from
 * a slope estimate. The slope-based finder gathers samples until two differ in sign, then leaves
 * the final narrowing to the Brent loop. End values come from the caller, so no end is evaluated
 * twice. Neither bracket finder checks that the ends differ in sign: the caller must ensure it.
 */
#include "analysis/root_finding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace dipole::analysis {

namespace {

constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();

// Zero shares a sign with nothing, itself included, and neither does a NaN. Comparing, rather than
// testing u * v > 0, keeps two tiny values from underflowing to a product of 0.
bool SameSign(Real u, Real v) {
  return (u > 0 && v > 0) || (u < 0 && v < 0);
}

}  // namespace

RootBracket FindRootByBrent(const std::function<Real(Real)>& f, Real a, Real fa, Real b, Real fb,
                            RootTolerance tolerance) {
  if (fa == 0) return {a, fa, b, fb, true};
  if (fb == 0) return {b, fb, a, fa, true};
  // b is the best estimate, c the other end of the bracket, a the previous b.
  Real c = a, fc = fa, d = b - a, e = d;
  Real xTolerance = tolerance.x;
  while (true) {
    // The new b has crossed to c's side, so the sign change now lies between b and the previous b;
    // c moves there and the step history restarts at the full width.
    if (SameSign(fb, fc)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    // The smallest step worth taking: the rounding of b plus half the x tolerance. It is compared
    // with xm, itself half the bracket.
    const Real tol1 = 2 * kEpsilon * std::fabs(b) + xTolerance / 2;
    const Real xm = (c - b) / 2;
    if (fb == 0) return {b, fb, c, fc, true};
    if (std::fabs(xm) <= tol1) {
      if (std::fabs(fb) <= tolerance.f) return {b, fb, c, fc, true};
      // Pinned in x but not in f: keep the bracket and ask for a narrower one, until the
      // tolerance no longer counts beside the resolution of b.
      if (xTolerance <= kEpsilon * std::fabs(b) || xTolerance < std::numeric_limits<Real>::min()) {
        return {b, fb, c, fc, false};
      }
      xTolerance /= 16;
      continue;
    }
    // Interpolation is tried only while the steps are not yet tiny and the last one reduced |f|.
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const Real s = fb / fa;
      Real p, q;
      // Only two distinct points are known. With a = c = 0, fa = -2, b = 1, fb = 1: xm = -0.5, s =
      // -0.5, p = 0.5, q = 1.5, and after the sign change below d = -1/3, so b becomes 2/3, where
      // the line crosses zero.
      if (a == c) {  // secant
        p = 2 * xm * s;
        q = 1 - s;
      } else {  // inverse quadratic interpolation
        q = fa / fc;
        const Real r = fb / fc;
        p = s * (2 * xm * q * (q - r) - (b - a) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) {
        q = -q;
      } else {
        p = -p;
      }
      // Accepts the step p / q only if it stays within three quarters of the way from b to c and
      // is under half the step before last; otherwise bisects, so poor interpolation cannot stall
      // the search.
      if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    // Moves at least tol1, towards c, so that b cannot creep up on the root from one side in
    // negligible steps.
    b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
    fb = f(b);
  }
}

std::optional<RootBracket> FindRootFromEstimate(const std::function<Real(Real)>& f, Real x, Real fx,
                                                Real slope, Real lo, Real hi,
                                                RootTolerance tolerance, int steps) {
  std::vector<std::pair<Real, Real>> taken = {{x, fx}};
  for (int i = 0; i < steps && std::fabs(fx) > tolerance.f; ++i) {
    if (!(std::isfinite(slope) && slope != 0)) break;
    const Real next = x - fx / slope;
    // The negated range test also catches a NaN. An unchanged x would make the secant slope below
    // 0 / 0.
    if (!(next >= lo && next <= hi) || next == x) break;
    const Real fNext = f(next);
    slope = (fNext - fx) / (next - x);
    x = next;
    fx = fNext;
    taken.emplace_back(x, fx);
  }
  if (fx == 0) return RootBracket{x, fx, x, fx, true};
  // The sample of the other sign nearest to x, if any.
  const auto nearestOther = [&]() -> std::optional<std::pair<Real, Real>> {
    std::optional<std::pair<Real, Real>> best;
    for (const auto& s : taken) {
      if (SameSign(s.second, fx)) continue;
      if (!best || std::fabs(s.first - x) < std::fabs(best->first - x)) best = s;
    }
    return best;
  };
  std::optional<std::pair<Real, Real>> other = nearestOther();
  if ((!other || std::fabs(other->first - x) > tolerance.x / 2) && std::isfinite(slope) &&
      slope != 0) {
    const Real newton = -fx / slope;
    // Doubling the Newton step aims past the root so that the sign flips. With tolerance.x =
    // 0.001, a step of 0.0001 gives a reach of 0.0002, within the limits 0.000125 and 0.0005.
    const Real reach = std::clamp(2 * std::fabs(newton), tolerance.x / 8, tolerance.x / 2);
    const Real probe = x + std::copysign(reach, newton);
    if (probe >= lo && probe <= hi) {
      const Real fProbe = f(probe);
      taken.emplace_back(probe, fProbe);
      if (fProbe == 0) return RootBracket{probe, fProbe, x, fx, true};
      if (!SameSign(fProbe, fx)) other = std::make_pair(probe, fProbe);
    }
  }
  if (!other) return std::nullopt;
  return FindRootByBrent(f, x, fx, other->first, other->second, tolerance);
}

RootBracket FindRootByBisection(const std::function<Real(Real)>& f, Real a, Real fa, Real b,
                                Real fb, RootTolerance tolerance) {
  if (fa == 0) return {a, fa, b, fb, true};
  if (fb == 0) return {b, fb, a, fa, true};
  while (true) {
    const Real m = a + (b - a) / 2;
    // The midpoint rounds onto an end once the ends are neighbouring reals, which is how the loop
    // ends at a jump, where |f| never gets small.
    if (m == a || m == b) {
      // No real lies between the ends: report the end nearer to a root.
      const bool aBetter = std::fabs(fa) <= std::fabs(fb);
      const Real root = aBetter ? a : b, fRoot = aBetter ? fa : fb;
      return {root, fRoot, aBetter ? b : a, aBetter ? fb : fa, std::fabs(fRoot) <= tolerance.f};
    }
    const Real fm = f(m);
    if (fm == 0) return {m, fm, b, fb, true};
    if (SameSign(fm, fa)) {
      a = m;
      fa = fm;
      // Tests the end just moved. A bracket 1 wide needs ten halvings to come within 0.001, and
      // more if |f| is still too large.
      if (std::fabs(b - a) <= tolerance.x && std::fabs(fm) <= tolerance.f) {
        return {a, fa, b, fb, true};
      }
    } else {
      b = m;
      fb = fm;
      if (std::fabs(b - a) <= tolerance.x && std::fabs(fm) <= tolerance.f) {
        return {b, fb, a, fa, true};
      }
    }
  }
}

}  // namespace dipole::analysis
