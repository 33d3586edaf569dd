// The dipole solver: free-space moment method, ground reflection, image coupling.
// Inside SolveDipole every length is in wavelengths; MutualImpedance works in metres.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/machine.h"
#include "platform/real.h"
#include "solver/complex.h"

namespace dipole::solver {

constexpr int kCurrentPoints = 100;

// Owned by the caller; indices 1..100 ([0] unused).
struct CurrentArrays {
  std::array<Real, kCurrentPoints + 1> positions{};  // wavelengths from the feed
  std::array<Real, kCurrentPoints + 1> currentRe{};  // mA for the 1 V source
  std::array<Real, kCurrentPoints + 1> currentIm{};
};

struct FreeSpaceSolution {
  Real resistance = 0;        // ohms
  Real reactance = 0;         // ohms
  Real conductance = 0;       // mS
  Real susceptance = 0;       // mS
  Real feedRe = 0;            // mA
  Real feedIm = 0;            // mA
  bool factorFailed = false;  // "Error in FACTOR" was shown; all results are 0
};

// modes >= 1; radius and length in wavelengths (<= 0 replaced by 1e-20 and 0.1).
// Calls machine.ShowFreeMemory() eight times; a singular system shows "Error in FACTOR"
// on machine.console and waits for a key (not taken).
FreeSpaceSolution SolveDipole(platform::Machine& machine, int16_t modes, Real radius, Real length,
                              CurrentArrays& currents);

// Normal-incidence reflection coefficient of ground (f in MHz, sigma in S/m, eps_r).
Complex GroundReflectionCoefficient(Real frequencyMHz, Real conductivity, Real permittivity);

// R + jX over ground: (R, X) + gamma * mutual, the resistance kept above 0 (0.01 ohm).
Complex ImpedanceOverGround(Real resistance, Real reactance, Complex gamma, Complex mutual);

// Induced-EMF mutual impedance (r12 + j x12, ohms) of two parallel side-by-side dipoles.
Complex MutualImpedance(platform::Machine& machine, int16_t order, Real wavelength, Real length1,
                        Real length2, Real spacing, Real stagger, std::string_view reference);

}  // namespace dipole::solver
