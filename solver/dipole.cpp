// SolveDipole: the free-space moment-method solution, step by step, with the work storage
// of one call and the free-memory line refreshed after each allocation and release.
#include "solver/dipole.h"

#include <cmath>
#include <optional>
#include <vector>

#include "solver/complex_lu.h"
#include "solver/dipole_solve.h"
#include "solver/gauss_rule.h"
#include "solver/hallen_fill.h"
#include "solver/trig.h"
#include "solver/work_storage.h"

namespace dipole::solver {
namespace {

void ReportFactorFailure(platform::Machine& machine) {
  machine.console.WriteText("Error in FACTOR");
  machine.console.NewLine();
  machine.console.NewLine();
  machine.console.WriteText("Any Key .... ");
  machine.console.NewLine();
  machine.console.Beep();
  machine.keyboard.WaitForKey();  // the key stays for the next entry
}

}  // namespace

FreeSpaceSolution SolveDipoleWithFill(platform::Machine& machine, int16_t modes, Real radius,
                                      Real length, CurrentArrays& currents, SystemFill fill) {
  KernelState state;
  state.radius = radius <= 0 ? 1e-20L : radius;
  state.length = length <= 0 ? 0.1L : length;
  const Real wire = state.length;
  const int16_t order = static_cast<int16_t>(modes + 1);
  machine.ShowFreeMemory();

  std::optional<GaussRule> rule(std::in_place, kFillRuleOrder);
  HeldStorage ruleBytes(machine.memory, rule->Bytes());
  machine.ShowFreeMemory();
  LoadGaussRule(machine, kFillRuleOrder, *rule);
  state.rule = &*rule;

  std::optional<ComplexMatrix> matrix(std::in_place, order);
  std::optional<ComplexVector> rhs(std::in_place, order);
  HeldStorage systemBytes(machine.memory, matrix->Bytes() + rhs->Bytes());
  machine.ShowFreeMemory();
  fill(state, modes, *matrix, *rhs);

  state.rule = nullptr;
  rule.reset();
  ruleBytes.Release();
  machine.ShowFreeMemory();

  std::optional<PivotVector> pivots(std::in_place, order);
  HeldStorage pivotBytes(machine.memory, pivots->Bytes());
  machine.ShowFreeMemory();
  const bool factored = FactorComplexMatrix(*matrix, *pivots) == FactorFlag::kComplete;
  if (!factored) ReportFactorFailure(machine);

  std::optional<ComplexVector> solution(std::in_place, order);
  HeldStorage solutionBytes(machine.memory, solution->Bytes());
  machine.ShowFreeMemory();
  // After a failed factorization the solve would divide by a zero pivot: the point is
  // returned as all zeros instead, and its resistance of 0 makes the caller retry it.
  if (factored) SolveFactored(*matrix, *rhs, *solution, *pivots);

  matrix.reset();
  rhs.reset();
  pivots.reset();
  systemBytes.Release();
  pivotBytes.Release();
  machine.ShowFreeMemory();

  // ModeShape(wire, j, z_k) with its factor evaluated once per mode.
  std::vector<Real> modeFactor(modes + 1);
  for (int16_t j = 1; j <= modes; ++j) modeFactor[j] = ModeFactor(wire, j);
  for (int k = 1; k <= kCurrentPoints; ++k) {
    currents.positions[k] = wire * (k - 1) / 198;
    const Real toEnd = wire / 2 - std::fabs(currents.positions[k]);
    Real re = 0;
    Real im = 0;
    if (factored) {
      for (int16_t j = 1; j <= modes; ++j) {
        Real shape = Sin(toEnd * modeFactor[j]);
        re = re + solution->re[j] * shape;
        im = im + solution->im[j] * shape;
      }
    }
    currents.currentRe[k] = re * 1000;  // amperes to milliamperes
    currents.currentIm[k] = im * 1000;
  }
  solution.reset();
  solutionBytes.Release();
  machine.ShowFreeMemory();

  FreeSpaceSolution result;
  if (!factored) {
    result.factorFailed = true;
    return result;
  }
  result.feedRe = currents.currentRe[1];
  result.feedIm = currents.currentIm[1];
  Complex z = ComplexDivide(1, 0, result.feedRe / 1000, result.feedIm / 1000);
  result.resistance = z.re;
  result.reactance = z.im;
  Complex y = ComplexDivide(1, 0, z.re, z.im);
  result.conductance = 1000 * y.re;
  result.susceptance = 1000 * y.im;
  return result;
}

FreeSpaceSolution SolveDipole(platform::Machine& machine, int16_t modes, Real radius, Real length,
                              CurrentArrays& currents) {
  return SolveDipoleWithFill(machine, modes, radius, length, currents, FillSystem);
}

}  // namespace dipole::solver
