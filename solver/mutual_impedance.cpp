#include "solver/mutual_impedance.h"

#include <cmath>
#include <string_view>

#include "solver/constants.h"
#include "solver/dipole.h"
#include "solver/gauss_rule.h"
#include "solver/work_storage.h"

namespace dipole::solver {

namespace {

// Step 3 of the integrand: the sinusoidal current of dipole 2 at z. It depends on |z| only,
// so the two nodes +-z of a pair share it.
Real CurrentOfDipole2(Real z, Real k, Real h2) {
  return std::sin((h2 - std::fabs(z)) * k);
}

// The rest of the integrand, for the current f at z.
Complex FieldTimesCurrent(Real z, Real d, Real s, Real k, Real h1, Real h2, Real c, Real f) {
  Real u = (h2 + z) + s;
  Real r1 = std::sqrt(d * d + (u - 2 * h1) * (u - 2 * h1));  // to the far end of dipole 1
  Real r2 = std::sqrt(d * d + u * u);                        // to its near end
  Real r0 = std::sqrt(d * d + (u - h1) * (u - h1));          // to its feed
  Real re = ((std::cos(k * r1) / r1 + std::cos(k * r2) / r2) - std::cos(k * r0) * c / r0) * f;
  Real im = ((-std::sin(k * r1) / r1 - std::sin(k * r2) / r2) + std::sin(k * r0) * c / r0) * f;
  return {re, im};
}

}  // namespace

Complex MutualIntegrand(Real z, Real d, Real s, Real k, Real h1, Real h2, Real c) {
  return FieldTimesCurrent(z, d, s, k, h1, h2, c, CurrentOfDipole2(z, k, h2));
}

Complex MutualImpedance(platform::Machine& machine, int16_t order, Real wavelength, Real length1,
                        Real length2, Real spacing, Real stagger, std::string_view reference) {
  if (length1 <= 0) length1 = 0.01L;
  if (length2 <= 0) length2 = 0.01L;
  GaussRule rule(order);
  HeldStorage ruleBytes(machine.memory, rule.Bytes());
  LoadGaussRule(machine, order, rule);

  const Real k = kTwoPi / wavelength;  // 8 atan(1) / lambda, exactly
  const Real h1 = length1 / 2;
  const Real h2 = length2 / 2;
  const Real c = std::cos(h1 * k) * 2;
  Real sumRe = 0;
  Real sumIm = 0;
  for (int m = 1; m <= GaussRule::Half(order); ++m) {
    // As MutualIntegrand at both nodes, the current evaluated once: |x h2| = |-h2 x| exactly.
    const Real zPlus = rule.abscissas[m] * h2;
    const Real zMinus = -h2 * rule.abscissas[m];
    const Real f = CurrentOfDipole2(zPlus, k, h2);
    Complex plus = FieldTimesCurrent(zPlus, spacing, stagger, k, h1, h2, c, f);
    Complex minus = FieldTimesCurrent(zMinus, spacing, stagger, k, h1, h2, c, f);
    sumRe = rule.weights[m] * (minus.re + plus.re) + sumRe;
    sumIm = rule.weights[m] * (minus.im + plus.im) + sumIm;
  }
  ruleBytes.Release();

  // r12 + j x12 = j 30 h2 (sum), 30 = 120 pi / (4 pi); referred to the current maxima.
  const Real r0 = (-h2 * 30) * sumIm;
  const Real x0 = (30 * h2) * sumRe;
  Real r12 = r0;
  Real x12 = x0;
  if (reference == "INPUT") {
    // Referred to the input terminals; near multiples of a wavelength, where the feed is at
    // a current minimum, limited to 25 times the unreferred values.
    Real divisor = std::sin(h2 * k) * std::sin(h1 * k);
    if (divisor != 0) {
      r12 = r12 / divisor;
      x12 = x12 / divisor;
    } else {
      r12 = 10000;
      x12 = 10000;
    }
    if (std::fabs(r12) > 25 * std::fabs(r0)) r12 = 25 * r0;
    if (std::fabs(x12) > 25 * std::fabs(x0)) x12 = 25 * x0;
  }
  if (r12 > 10000) r12 = 10000;
  if (x12 > 10000) x12 = 10000;
  return {r12, x12};
}

}  // namespace dipole::solver
