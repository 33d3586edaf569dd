#include "app/point_command.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/data_dirs.h"
#include "app/number_format.h"
#include "app/options.h"
#include "platform/rounding.h"
#include "solver/complex.h"
#include "solver/dipole.h"
#include "solver/sweep_point.h"

namespace dipole::app {

const char kPointUsage[] =
    "usage: dipole point --frequency MHZ --length M --radius CM --height M\n"
    "                    --conductivity S_PER_M --permittivity EPS_R [--modes N] [--json]\n"
    "Solves one point as a sweep does (free space with the mode retry, the image at twice\n"
    "the height, the impedance over ground) and prints every result, with the current\n"
    "distribution along one half of the dipole.\n";

namespace {

struct PointReport {
  int modes = 0;
  solver::PointResult result;
  solver::Complex reflection;
  solver::Complex admittanceMs;
  solver::CurrentArrays currents;
};

std::string Json(Real value) {
  return FormatReal(value, 21);
}

void PrintJson(const PointReport& r) {
  const auto& fs = r.result.freeSpace;
  std::ostringstream out;
  out << "{\"modes\": " << r.modes << ", \"free_space\": {\"r\": " << Json(fs.resistance)
      << ", \"x\": " << Json(fs.reactance) << ", \"g_ms\": " << Json(fs.conductance)
      << ", \"b_ms\": " << Json(fs.susceptance)
      << "}, \"reflection\": {\"re\": " << Json(r.reflection.re)
      << ", \"im\": " << Json(r.reflection.im)
      << "}, \"mutual\": {\"r\": " << Json(r.result.mutual.re)
      << ", \"x\": " << Json(r.result.mutual.im)
      << "}, \"input\": {\"r\": " << Json(r.result.input.re)
      << ", \"x\": " << Json(r.result.input.im)
      << "}, \"input_admittance_ms\": {\"g\": " << Json(r.admittanceMs.re)
      << ", \"b\": " << Json(r.admittanceMs.im) << "}, \"current\": [";
  for (int k = 1; k <= solver::kCurrentPoints; ++k) {
    out << (k > 1 ? ", " : "") << "{\"z\": " << Json(r.currents.positions[k])
        << ", \"re_ma\": " << Json(r.currents.currentRe[k])
        << ", \"im_ma\": " << Json(r.currents.currentIm[k]) << "}";
  }
  out << "]}\n";
  std::cout << out.str();
}

void PrintText(const PointReport& r) {
  const auto& fs = r.result.freeSpace;
  auto f = [](Real v) { return FormatReal(v, 12); };
  std::ostringstream out;
  out << "modes used                " << r.modes << "\n"
      << "free space      Z (ohm)   " << f(fs.resistance) << " " << (fs.reactance < 0 ? "-" : "+")
      << " j" << f(std::fabs(fs.reactance)) << "\n"
      << "free space      Y (mS)    " << f(fs.conductance) << ", " << f(fs.susceptance) << "\n"
      << "reflection coefficient    " << f(r.reflection.re) << ", " << f(r.reflection.im) << "\n"
      << "mutual to image (ohm)     " << f(r.result.mutual.re) << ", " << f(r.result.mutual.im)
      << "\n"
      << "input over ground (ohm)   " << f(r.result.input.re) << " "
      << (r.result.input.im < 0 ? "-" : "+") << " j" << f(std::fabs(r.result.input.im)) << "\n"
      << "input admittance (mS)     " << f(r.admittanceMs.re) << ", " << f(r.admittanceMs.im)
      << "\n";
  if (r.result.retryLimitReached) {
    out << "warning: the mode limit was reached with the free-space resistance still <= 0\n";
  }
  out << "\ncurrent distribution (z in wavelengths from the feed, current in mA)\n"
      << "  k  z                    real                 imaginary\n";
  for (int k = 1; k <= solver::kCurrentPoints; ++k) {
    char line[160];
    std::snprintf(line, sizeof line, "%3d  %-19s  %-19s  %s\n", k,
                  f(r.currents.positions[k]).c_str(), f(r.currents.currentRe[k]).c_str(),
                  f(r.currents.currentIm[k]).c_str());
    out << line;
  }
  std::cout << out.str();
}

}  // namespace

int RunPointCommand(const std::vector<std::string>& args) {
  Options options(
      args, {"frequency", "length", "radius", "height", "conductivity", "permittivity", "modes"},
      {"json"});
  solver::PointInput input;
  input.frequencyMHz = options.Number("frequency");
  input.lengthMetres = options.Number("length");
  input.radiusCm = options.Number("radius");
  input.height = options.Number("height");
  Real conductivity = options.Number("conductivity");
  Real permittivity = options.Number("permittivity");
  Real modesValue = options.OptionalNumber("modes").value_or(3);
  if (input.frequencyMHz <= 0) throw UsageError("--frequency must be positive");
  if (modesValue < 1 || modesValue > solver::kModeRetryLimit ||
      modesValue != std::floor(modesValue)) {
    throw UsageError("--modes must be a whole number from 1 to " +
                     std::to_string(solver::kModeRetryLimit));
  }
  input.wavelength = solver::WavelengthOf(input.frequencyMHz);
  input.groundReflection =
      solver::GroundReflectionCoefficient(input.frequencyMHz, conductivity, permittivity);

  const solver::GaussRule rule =
      solver::LoadGaussRule(DefaultDataDirectories(), solver::kGaussOrder);
  PointReport report;
  int16_t modes = ToInt16(modesValue);
  report.result = solver::SolveSweepPoint(rule, input, modes, report.currents, {});
  report.modes = modes;
  report.reflection = input.groundReflection;
  solver::Complex y = solver::ComplexDivide(1, 0, report.result.input.re, report.result.input.im);
  report.admittanceMs = {y.re * 1000, y.im * 1000};
  if (options.Has("json")) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
  return 0;
}

}  // namespace dipole::app
