// Where the input reactance over ground changes sign along the length: resonances (negative
// to positive), anti-resonances (positive to negative), and the sign changes that are only a
// jump of the mode count. Lengths in metres, reactances in ohms.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "analysis/root_finding.h"
#include "analysis/sample_point.h"
#include "platform/real.h"

namespace dipole::analysis {

enum class RootKind { Resonance, AntiResonance, ModeJump };

struct ReactanceRoot {
  RootKind kind = RootKind::Resonance;
  std::optional<PointSample> root;  // where X = 0; none for a mode jump
  PointSample before;               // the last bracket, the shorter end first
  PointSample after;
  bool toleranceMet = false;  // a root pinned to LengthScan::tolerance
};

struct LengthScan {
  Real startMetres = 0;
  Real stopMetres = 0;
  int steps = 0;  // equal steps from start to stop
  RootTolerance tolerance;
};

// 0.2 to 1.2 wavelengths in steps of 0.01 wavelength; the length to 0.1 mm and, since at
// resonance X moves by some 400 ohm per metre, the reactance to 1e-7 ohm as well.
LengthScan ResonanceScan(Real wavelength);

using LengthEvaluation = std::function<PointSample(Real lengthMetres)>;

// Evaluates every step of the scan, then looks at each pair of neighbours whose reactances
// differ in sign (0 counts as positive). When the two ended with different mode counts the
// change is a mode jump and is not refined; otherwise Brent's method refines it, and if its
// last bracket straddles a change of the mode count it is a mode jump after all. In order of
// length.
std::vector<ReactanceRoot> FindReactanceRoots(const LengthEvaluation& evaluate,
                                              const LengthScan& scan);

const char* RootKindName(RootKind kind);  // "resonance", "anti-resonance", "mode jump"

}  // namespace dipole::analysis
