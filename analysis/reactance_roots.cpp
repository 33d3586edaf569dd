/*
 * Finds the lengths at which the input reactance changes sign by sampling a scan and refining each
 * bracket it finds. FindReactanceRoots compares neighbouring steps and hands a pair with equal
 * mode counts to Refine, which may still end in a mode jump. The caller's evaluate must return
 * samples that carry the exact length it was given, because Refine looks them up by it.
 */
#include "analysis/reactance_roots.h"

#include <algorithm>

namespace dipole::analysis {

namespace {

// Zero sides with the positive values, so steps of -1, 0 and 1 ohm give one sign change, not two.
bool NonNegative(const PointSample& s) {
  return s.input.im >= 0;
}

// Leaves root empty, so callers must check the kind before reading it. The ends are sorted here
// because Refine passes them in either order.
ReactanceRoot ModeJump(const PointSample& a, const PointSample& b) {
  ReactanceRoot jump;
  jump.kind = RootKind::ModeJump;
  jump.before = a.lengthMetres <= b.lengthMetres ? a : b;
  jump.after = a.lengthMetres <= b.lengthMetres ? b : a;
  return jump;
}

ReactanceRoot Refine(const LengthEvaluation& evaluate, const PointSample& before,
                     const PointSample& after, RootTolerance tolerance) {
  // Brent reports lengths, not samples: keep every sample so the bracket's mode counts can
  // be looked up afterwards (each length it reports is one it evaluated, or an end).
  std::vector<PointSample> taken = {before, after};
  auto reactance = [&](Real length) {
    taken.push_back(evaluate(length));
    return taken.back().input.im;
  };
  const RootBracket bracket = FindRootByBrent(reactance, before.lengthMetres, before.input.im,
                                              after.lengthMetres, after.input.im, tolerance);
  // Exact comparison works because Brent hands back the very lengths it was given or asked for;
  // the find is dereferenced unchecked on that ground.
  auto sampleAt = [&](Real length) {
    return *std::find_if(taken.rbegin(), taken.rend(),
                         [&](const PointSample& s) { return s.lengthMetres == length; });
  };
  const PointSample root = sampleAt(bracket.root);
  const PointSample other = sampleAt(bracket.other);
  if (root.modes != other.modes) return ModeJump(root, other);
  ReactanceRoot found;
  // The ends differ in sign, so a non-negative longer end means the reactance rises through zero.
  found.kind = NonNegative(after) ? RootKind::Resonance : RootKind::AntiResonance;
  found.root = root;
  found.before = root.lengthMetres <= other.lengthMetres ? root : other;
  found.after = root.lengthMetres <= other.lengthMetres ? other : root;
  found.toleranceMet = bracket.toleranceMet;
  return found;
}

}  // namespace

LengthScan ResonanceScan(Real wavelength) {
  LengthScan scan;
  scan.startMetres = Real(0.2L) * wavelength;
  scan.stopMetres = Real(1.2L) * wavelength;
  scan.steps = 100;
  scan.tolerance = {1e-4L, 1e-7L};
  return scan;
}

std::vector<ReactanceRoot> FindReactanceRoots(const LengthEvaluation& evaluate,
                                              const LengthScan& scan) {
  std::vector<PointSample> steps;
  for (int i = 0; i <= scan.steps; ++i) {
    // Each length is computed from the start rather than by adding steps, so rounding does not
    // build up along the scan.
    steps.push_back(
        evaluate(scan.startMetres + (scan.stopMetres - scan.startMetres) * i / scan.steps));
  }
  std::vector<ReactanceRoot> roots;
  for (int i = 0; i < scan.steps; ++i) {
    const PointSample& a = steps[i];
    const PointSample& b = steps[i + 1];
    // Two crossings within one step leave the signs equal and are passed over, so the step width
    // sets which roots can be told apart.
    if (NonNegative(a) == NonNegative(b)) continue;
    roots.push_back(a.modes != b.modes ? ModeJump(a, b) : Refine(evaluate, a, b, scan.tolerance));
  }
  return roots;
}

const char* RootKindName(RootKind kind) {
  switch (kind) {
    case RootKind::Resonance:
      return "resonance";
    case RootKind::AntiResonance:
      return "anti-resonance";
    case RootKind::ModeJump:
      return "mode jump";
  }
  return "";
}

}  // namespace dipole::analysis
