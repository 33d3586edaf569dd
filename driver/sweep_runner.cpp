#include "driver/sweep_runner.h"

#include <cmath>

#include "solver/complex.h"
#include "solver/dipole.h"

namespace dipole::driver {

namespace {

Real& SweptField(SweepKind kind, RunParameters& p) {
  switch (kind) {
    case SweepKind::AdmittanceVsLength:
    case SweepKind::ImpedanceVsLength:
      return p.lengthMetres;
    case SweepKind::ImpedanceVsRadius:
      return p.radiusCm;
    case SweepKind::ImpedanceVsFrequency:
      return p.frequencyMHz;
    case SweepKind::ImpedanceVsHeight:
      break;
  }
  return p.height;
}

void SetFrequencyQuantities(const RunParameters& p, solver::PointInput& input) {
  input.wavelength = solver::WavelengthOf(p.frequencyMHz);
  input.groundReflection = solver::GroundReflectionCoefficient(p.frequencyMHz, p.groundConductivity,
                                                               p.relativePermittivity);
}

RowValues RowOf(SweepKind kind, Real swept, const solver::Complex& input) {
  RowValues row;
  row.values[0] = swept;
  if (kind == SweepKind::AdmittanceVsLength) {
    solver::Complex y = solver::ComplexDivide(1, 0, input.re, input.im);
    row.values[1] = y.re * 1000;
    row.values[2] = y.im * 1000;
    return row;
  }
  row.values[1] = input.re;
  row.values[2] = input.im;
  if (kind == SweepKind::ImpedanceVsHeight) {
    row.values[3] = std::sqrt(input.re * input.re + input.im * input.im);
    row.count = 4;
  }
  return row;
}

}  // namespace

void ComputeSweep(const solver::GaussRule& rule, SweepKind kind, RunParameters& parameters,
                  SweepObserver& observer) {
  int16_t modeCount = kInitialModeCount;
  const bool followsFrequency = kind == SweepKind::ImpedanceVsFrequency;
  solver::PointInput input;
  if (!followsFrequency) SetFrequencyQuantities(parameters, input);
  const Real stepSize = (parameters.stopValue - parameters.startValue) / (kSweepPoints - 1);
  observer.SweepStarting(kind, parameters, modeCount);
  solver::CurrentArrays currents;  // filled by the solver, not read here
  Real& swept = SweptField(kind, parameters);
  for (int16_t i = 1; i <= kSweepPoints; ++i) {
    observer.PointStarting(i);
    swept = parameters.startValue + Real(i - 1) * stepSize;
    if (followsFrequency) SetFrequencyQuantities(parameters, input);
    input.frequencyMHz = parameters.frequencyMHz;
    input.lengthMetres = parameters.lengthMetres;
    input.radiusCm = parameters.radiusCm;
    input.height = parameters.height;
    SweepPointReport report;
    report.index = i;
    report.sweptValue = swept;
    report.result = solver::SolveSweepPoint(
        rule, input, modeCount, currents, [&] { observer.ModesIncreased(i, modeCount); },
        observer.SolveWatcher());
    report.row = RowOf(kind, swept, report.result.input);
    report.modeCount = modeCount;
    observer.PointFinished(report);
  }
  observer.SweepFinished();
}

}  // namespace dipole::driver
