/*
 * Solves one dipole length at one frequency with the classic solver and returns its feed impedance
 * as a PointSample; length and frequency are arguments so that a search can vary them.
 */
#include "app/resonate_point.h"

#include "driver/sweep_point.h"
#include "solver/dipole.h"

namespace dipole::app {

PointSample SamplePoint(const solver::GaussRule& rule, const ResonateSetting& setting,
                        Real lengthMetres, Real frequencyMHz) {
  driver::PointInput input;
  input.frequencyMHz = frequencyMHz;
  input.lengthMetres = lengthMetres;
  input.radiusCm = setting.radiusCm;
  input.height = setting.height;
  input.wavelength = driver::WavelengthOf(frequencyMHz);
  input.groundReflection =
      solver::GroundReflectionCoefficient(frequencyMHz, setting.conductivity, setting.permittivity);
  solver::CurrentArrays currents;
  // A copy, since the retry can change the count; the sample reports the count after the solve.
  int16_t modes = setting.modes;
  const driver::PointResult result = driver::SolveSweepPoint(rule, input, modes, currents, {});
  return {lengthMetres, frequencyMHz, result.input, modes, result.retryLimitReached};
}

}  // namespace dipole::app
