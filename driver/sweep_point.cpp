/*
 * Solves one point in two stages: the dipole alone in free space, repeated with more modes until
 * its resistance is positive, then its coupling to the ground image. The mode count belongs to the
 * caller and is raised in place.
 */
#include "driver/sweep_point.h"

#include "solver/constants.h"

namespace dipole::driver {

namespace {

constexpr int16_t kGaussOrder = 32;  // the image coupling's quadrature order

}  // namespace

Real WavelengthOf(Real frequencyMHz) {
  return solver::kLightSpeed / frequencyMHz;
}

PointResult SolveSweepPoint(platform::Machine& machine, const PointInput& input, int16_t& modeCount,
                            solver::CurrentArrays& currents, const std::function<void()>& onRetry) {
  PointResult result;
  // Centimetres become metres, then wavelengths: 1 cm at a wavelength of 2 m gives 0.005.
  const Real radius = input.radiusCm * Real(0.01f) / input.wavelength;
  const Real length = input.lengthMetres / input.wavelength;
  result.freeSpace = solver::SolveDipole(machine, modeCount, radius, length, currents);
  while (result.freeSpace.resistance <= 0) {
    if (modeCount >= kModeRetryLimit) {
      // Keep the last solve's values: the caller reports the point instead of a NaN row.
      result.retryLimitReached = true;
      break;
    }
    ++modeCount;
    // The callback is optional; calling an empty std::function would throw.
    if (onRetry) onRetry();
    result.freeSpace = solver::SolveDipole(machine, modeCount, radius, length, currents);
  }
  // The image lies as far below ground as the dipole is above it, hence twice the height.
  result.mutual =
      solver::MutualImpedance(machine, kGaussOrder, input.wavelength, input.lengthMetres,
                              input.lengthMetres, 2 * input.height, 0, "INPUT");
  result.input =
      solver::ImpedanceOverGround(result.freeSpace.resistance, result.freeSpace.reactance,
                                  input.groundReflection, result.mutual);
  return result;
}

}  // namespace dipole::driver
