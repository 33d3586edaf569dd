// The far field of the accurate engine's own current, at the directions given on standard
// input ("theta_deg phi_deg" per line), for bench/pattern_validation.sh:
//   thinwire_pattern FREQ_MHZ LENGTH_M RADIUS_M HEIGHT_M GROUND [SIGMA EPS_R]
// GROUND is free, perfect, reflection (NEC-2's GN 0 for the currents) or sommerfeld (GN 2);
// over a half space the far field is the space wave with its Fresnel coefficients. Output as
// tools/pattern_of_currents:
//   theta_deg phi_deg vertical_dbi horizontal_dbi total_dbi
// and "segments N impedance R X" on standard error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "pattern/pattern.h"
#include "thinwire/thinwire.h"

namespace {

namespace pattern = dipole::pattern;

int Run(int argc, char** argv) {
  if (argc != 6 && argc != 8) {
    std::fprintf(stderr,
                 "usage: thinwire_pattern FREQ_MHZ LENGTH_M RADIUS_M HEIGHT_M GROUND [SIGMA "
                 "EPS_R]\n");
    return 2;
  }
  thinwire::Problem problem{};
  problem.frequencyHz = std::atof(argv[1]) * 1e6;
  problem.lengthM = std::atof(argv[2]);
  problem.radiusM = std::atof(argv[3]);
  problem.heightM = std::atof(argv[4]);
  const std::string groundName = argv[5];
  pattern::WireCurrent wire;
  if (groundName == "perfect") {
    problem.ground.kind = thinwire::GroundKind::kPerfect;
    wire.ground.kind = pattern::GroundKind::kPerfect;
  } else if ((groundName == "reflection" || groundName == "sommerfeld") && argc == 8) {
    const ground::HalfSpace halfSpace{std::atof(argv[6]), std::atof(argv[7])};
    problem.ground = {groundName == "reflection" ? thinwire::GroundKind::kReflection
                                                 : thinwire::GroundKind::kSommerfeld,
                      halfSpace};
    wire.ground = {pattern::GroundKind::kHalfSpace, halfSpace};
  } else if (groundName != "free") {
    std::fprintf(stderr,
                 "thinwire_pattern: ground is free, perfect, reflection SIGMA EPS_R or "
                 "sommerfeld SIGMA EPS_R\n");
    return 2;
  }
  const thinwire::Solution s = thinwire::Solve(problem);
  if (s.singular) throw std::runtime_error("the engine's matrix is singular");
  std::fprintf(stderr, "segments %d impedance %.4f %.4f\n", s.segments, s.impedance.real(),
               s.impedance.imag());
  wire.frequencyHz = problem.frequencyHz;
  wire.heightM = problem.heightM;
  wire.position = s.position;
  wire.current = s.current;
  wire.interpolation = pattern::Interpolation::kSinusoidal;  // the engine's own basis
  wire.inputPowerW = s.inputPower;
  const pattern::FarField field(wire);
  constexpr double kDeg = 3.14159265358979323846 / 180;
  double theta = 0, phi = 0;
  while (std::cin >> theta >> phi) {
    const pattern::Gain g = field.At(theta * kDeg, phi * kDeg);
    std::printf("%.2f %.2f %.4f %.4f %.4f\n", theta, phi, pattern::ToDbi(g.vertical),
                pattern::ToDbi(g.horizontal), pattern::ToDbi(g.Total()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thinwire_pattern: %s\n", e.what());
    return 1;
  }
}
