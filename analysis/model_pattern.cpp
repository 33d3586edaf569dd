/*
 * Turns a solved point into the input of the far-field computation and runs it. PatternOf goes
 * through WireCurrentOf, which converts units, picks the ground and takes interpolation and input
 * power according to the point's model. A point without positive power throws there, before
 * pattern::Compute is called.
 */
#include "analysis/model_pattern.h"

#include <cmath>
#include <complex>
#include <stdexcept>

namespace dipole::analysis {

pattern::WireCurrent WireCurrentOf(const ModelPoint& point, const DipoleSetting& setting) {
  pattern::WireCurrent wire;
  wire.frequencyHz = static_cast<double>(setting.frequencyMHz) * 1e6;
  wire.heightM = setting.freeSpace ? 0.0 : static_cast<double>(setting.height);
  wire.position = point.positionM;
  wire.current = point.currentA;
  // freeSpace is tested first, so it wins if perfectGround is set as well.
  if (setting.freeSpace) {
    wire.ground.kind = pattern::GroundKind::kFreeSpace;
  } else if (setting.perfectGround) {
    wire.ground.kind = pattern::GroundKind::kPerfect;
  } else {
    wire.ground.kind = pattern::GroundKind::kHalfSpace;
    wire.ground.halfSpace = {static_cast<double>(setting.conductivity),
                             static_cast<double>(setting.permittivity)};
  }
  if (point.model == Model::kAccurate) {
    wire.interpolation = pattern::Interpolation::kSinusoidal;
    wire.inputPowerW = point.inputPowerW;
  } else {
    // The classic current is sampled, not built of the engine's sinusoids; its feed current
    // (the middle sample) drives the model's own input impedance over the ground.
    wire.interpolation = pattern::Interpolation::kLinear;
    const std::complex<double> feed = point.currentA[point.currentA.size() / 2];
    // std::norm is the squared magnitude: 0.01 A into 73 ohm gives 0.5 * 0.0001 * 73 = 0.00365 W.
    wire.inputPowerW = 0.5 * std::norm(feed) * point.impedance.real();
  }
  // Written as a negation so that a NaN power is refused too.
  if (!(wire.inputPowerW > 0)) {
    throw std::invalid_argument("the point delivers no power: its input resistance is not above 0");
  }
  return wire;
}

pattern::Pattern PatternOf(const ModelPoint& point, const DipoleSetting& setting,
                           const pattern::Options& options) {
  return pattern::Compute(WireCurrentOf(point, setting), options);
}

}  // namespace dipole::analysis
