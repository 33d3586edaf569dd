// The accurate engine: a straight, centre-fed thin wire (horizontal over flat ground, or in
// free space), solved by a Galerkin moment method that converges as the segment count grows.
//
// Method: piecewise-sinusoidal (PWS) basis and testing on N equal segments (Richmond,
// "Radiation and scattering by thin-wire structures in the complex frequency domain", NASA
// CR-2396, 1974), in mixed-potential form; the exact thin-wire kernel (current on the tube,
// averaged round it) near each source, so that segments shorter than the radius stay sound;
// a 1 V delta gap at the centre node. Equal segments on a straight wire give a symmetric
// Toeplitz matrix, in free space and over flat ground at a constant height alike: O(N)
// distinct elements, solved by Levinson's recursion in O(N^2).
//
// Units SI (m, Hz, S/m, ohm, A, W); double and std::complex<double> (the classic solver's
// 80-bit reals buy nothing here: quadrature, not rounding, bounds the error). Time
// convention exp(+j w t), as NEC-2.
#pragma once

#include <complex>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/half_space.h"

namespace thinwire {

enum class GroundKind {
  kFreeSpace,
  kPerfect,     // exact image, horizontal current reversed
  kReflection,  // image weighted by the Fresnel coefficients, as NEC-2's GN 0
  kSommerfeld,  // reflected mixed-potential kernels of the half space (ground/sommerfeld.h)
};

struct Ground {
  GroundKind kind = GroundKind::kFreeSpace;
  ground::HalfSpace halfSpace{};  // for kReflection and kSommerfeld
};

struct Problem {
  double frequencyHz;
  double lengthM;
  double radiusM;
  double heightM;  // of the wire above the ground; ignored in free space
  Ground ground;
  double wireConductivity = std::numeric_limits<double>::infinity();  // S/m; inf = perfect
  int segments = 0;  // even, >= 2; 0 = double from a start until the impedance converges
};

struct Solution {
  std::complex<double> impedance;  // ohm, at the centre feed, 1 V delta gap
  int segments = 0;                // count used
  bool converged = false;          // automatic choice met its criterion (false for a fixed count)
  // The N + 1 node positions, m from the feed, -L/2 .. L/2, and the current at them for
  // 1 V (A; the ends are 0). Between nodes the current is piecewise sinusoidal:
  // I(x) = [I_i sin(k (x_{i+1} - x)) + I_{i+1} sin(k (x - x_i))] / sin(k d).
  std::vector<double> position;
  std::vector<std::complex<double>> current;
  double inputPower = 0;              // W for 1 V peak
  double lossPower = 0;               // W in the wire's resistance
  double efficiency = 1;              // radiated (input - loss) over input
  std::vector<std::string> warnings;  // thick wire, short segments, too close to ground
  bool singular = false;  // the matrix could not be solved; the values above are not set
};

// The reflected part of the mixed-potential kernels at horizontal offset rho (m), at the
// wire's own height, normalised like exp(-jkR)/R (ground::ReflectedPotentials in
// ground/sommerfeld.h has the same meaning): for a perfect ground both are
// -exp(-jkR')/R', R' = sqrt(rho^2 + 4 h^2).
struct ReflectedPotentials {
  std::complex<double> vector;
  std::complex<double> scalar;
};
using ReflectedKernel = std::function<ReflectedPotentials(double rho)>;

// Why the problem cannot be solved ("" when it can): non-positive or non-finite values, a
// radius not below half the length, a wire touching the ground, an odd or too small fixed
// segment count, a non-positive conductivity.
std::string ProblemError(const Problem&);

// Throws std::invalid_argument with ProblemError's text for an unsolvable problem.
// GroundKind::kSommerfeld tabulates ground/sommerfeld.h's kernels once for the call (one
// table serves every segment count of the doubling).
Solution Solve(const Problem&);
// Any ground kind with the reflected kernels given: the matrix gains
//   Z_mn^r = (j w mu0 / 4 pi) Int Int f_m f_n vector + (1 / (j w eps0 4 pi)) Int Int f_m' f_n'
//   scalar.
Solution Solve(const Problem&, const ReflectedKernel& reflected);

// A frequency sweep: with problem.segments = 0 the count is chosen once, at the highest
// frequency, and kept for every point (so the curve is smooth), else the fixed count.
std::vector<Solution> SolveSweep(const Problem&, const std::vector<double>& frequenciesHz);

// A height sweep at one frequency (what `sweep --kind 5` asks of this engine): with
// problem.segments = 0 the count is chosen once, at the lowest height (where the ground
// couples most strongly), and kept for every height, else the fixed count. Each result is
// Solve's for that height and count, to the engine's quadrature accuracy (tests/thinwire
// compare the two), but cheaper: over the Sommerfeld ground the free-space part of the
// matrix is filled once for the sweep and per height only the reflected part, from one
// kernel table per height (thinwire/height_sweep.cpp). Throws std::invalid_argument as
// Solve for any height that cannot be solved, before solving any.
std::vector<Solution> SolveHeightSweep(const Problem&, const std::vector<double>& heightsM);

// Conductivity of a named wire metal in S/m: "perfect" (infinity), "copper" (5.8e7),
// "aluminium" or "aluminum" (3.5e7); case-insensitive; nothing for another name.
std::optional<double> WireConductivity(std::string_view name);

// Internal (skin-effect) impedance per unit length of a round wire, ohm/m: the exact
// Bessel form (gamma / (2 pi a sigma)) J0(gamma a) / J1(gamma a), gamma = (1 - j)/delta.
std::complex<double> InternalImpedance(double radiusM, double conductivity, double frequencyHz);

}  // namespace thinwire
