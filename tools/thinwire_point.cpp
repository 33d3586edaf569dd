// One impedance from the accurate engine, for bench/thinwire_validation.sh:
//   thinwire_point FREQ_MHZ LENGTH_M RADIUS_M [HEIGHT_M GROUND [SIGMA EPS_R]] [--segments N]
// GROUND is free, perfect, reflection or sommerfeld. Prints "R X segments converged".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "thinwire/thinwire.h"

int main(int argc, char** argv) {
  std::string args[8];
  int count = 0, segments = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--segments") == 0 && i + 1 < argc) {
      segments = std::atoi(argv[++i]);
    } else if (count < 8) {
      args[count++] = argv[i];
    }
  }
  if (count < 3) {
    std::fprintf(
        stderr,
        "usage: thinwire_point FREQ_MHZ LENGTH_M RADIUS_M [HEIGHT_M GROUND [SIGMA EPS_R]]\n");
    return 2;
  }
  thinwire::Problem p{};
  p.frequencyHz = std::atof(args[0].c_str()) * 1e6;
  p.lengthM = std::atof(args[1].c_str());
  p.radiusM = std::atof(args[2].c_str());
  p.segments = segments;
  if (count >= 5) {
    p.heightM = std::atof(args[3].c_str());
    if (args[4] == "perfect") p.ground.kind = thinwire::GroundKind::kPerfect;
    if (args[4] == "reflection" || args[4] == "sommerfeld") {
      p.ground.kind = args[4] == "reflection" ? thinwire::GroundKind::kReflection
                                              : thinwire::GroundKind::kSommerfeld;
      if (count < 7) return 2;
      p.ground.halfSpace = {std::atof(args[5].c_str()), std::atof(args[6].c_str())};
    }
  }
  try {
    const thinwire::Solution s = thinwire::Solve(p);
    std::printf("%.4f %.4f %d %d\n", s.impedance.real(), s.impedance.imag(), s.segments,
                s.converged ? 1 : 0);
    for (const std::string& w : s.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thinwire_point: %s\n", e.what());
    return 1;
  }
  return 0;
}
