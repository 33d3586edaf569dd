// The far field of a current given on standard input, at the directions given there: the
// peer check's bridge between nec2c's printed segment currents and the pattern library.
//
// Input, whitespace separated:
//   frequency_hz height_m ground sigma eps_r input_power_w interpolation
//   n   then n lines: position_m current_real current_imag
//   m   then m lines: theta_deg phi_deg
// ground is free, perfect or half-space (sigma and eps_r are read but only used by the
// last); interpolation is sinusoidal or linear. Output, one line per direction:
//   theta_deg phi_deg vertical_dbi horizontal_dbi total_dbi
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "pattern/pattern.h"

namespace {

namespace pattern = dipole::pattern;

template <typename T>
T Read(std::istream& in, const char* what) {
  T value;
  if (!(in >> value)) throw std::runtime_error(std::string("cannot read ") + what);
  return value;
}

int Run() {
  constexpr double kDeg = 3.14159265358979323846 / 180;
  pattern::WireCurrent wire;
  wire.frequencyHz = Read<double>(std::cin, "the frequency");
  wire.heightM = Read<double>(std::cin, "the height");
  const auto ground = Read<std::string>(std::cin, "the ground");
  const double sigma = Read<double>(std::cin, "the conductivity");
  const double epsR = Read<double>(std::cin, "the permittivity");
  if (ground == "free")
    wire.ground = {pattern::GroundKind::kFreeSpace, {}};
  else if (ground == "perfect")
    wire.ground = {pattern::GroundKind::kPerfect, {}};
  else if (ground == "half-space")
    wire.ground = {pattern::GroundKind::kHalfSpace, {sigma, epsR}};
  else
    throw std::runtime_error("unknown ground " + ground);
  wire.inputPowerW = Read<double>(std::cin, "the input power");
  const auto interpolation = Read<std::string>(std::cin, "the interpolation");
  if (interpolation == "sinusoidal")
    wire.interpolation = pattern::Interpolation::kSinusoidal;
  else if (interpolation == "linear")
    wire.interpolation = pattern::Interpolation::kLinear;
  else
    throw std::runtime_error("unknown interpolation " + interpolation);
  const int nodes = Read<int>(std::cin, "the node count");
  if (nodes < 2 || nodes > 100000) throw std::runtime_error("node count out of range");
  for (int i = 0; i < nodes; ++i) {
    wire.position.push_back(Read<double>(std::cin, "a position"));
    const double re = Read<double>(std::cin, "a current");
    const double im = Read<double>(std::cin, "a current");
    wire.current.emplace_back(re, im);
  }
  const pattern::FarField field(wire);
  const int directions = Read<int>(std::cin, "the direction count");
  for (int i = 0; i < directions; ++i) {
    const double theta = Read<double>(std::cin, "theta"), phi = Read<double>(std::cin, "phi");
    const pattern::Gain g = field.At(theta * kDeg, phi * kDeg);
    std::printf("%.2f %.2f %.4f %.4f %.4f\n", theta, phi, pattern::ToDbi(g.vertical),
                pattern::ToDbi(g.horizontal), pattern::ToDbi(g.Total()));
  }
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pattern_of_currents: %s\n", e.what());
    return 1;
  }
}
