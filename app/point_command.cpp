#include "app/point_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>

#include "analysis/swr.h"
#include "app/data_dirs.h"
#include "app/json_writer.h"
#include "app/number_format.h"
#include "app/options.h"
#include "app/value_checks.h"
#include "driver/exit_codes.h"
#include "platform/rounding.h"
#include "solver/complex.h"
#include "solver/dipole.h"
#include "solver/sweep_point.h"

namespace dipole::app {

const char kPointUsage[] =
    "usage: dipole point --frequency MHZ --length M --radius CM --height M --ground SIGMA,EPS_R\n"
    "                    [--z0 OHMS] [--modes N] [--current] [--json]\n"
    "Solves one point as a sweep does (free space with the mode retry, the image at twice\n"
    "the height, the impedance over ground) and prints every result with the SWR against\n"
    "--z0 (50 ohm); --current adds the current along one half of the dipole (--json always\n"
    "has it). --conductivity S_PER_M --permittivity EPS_R may stand for --ground.\n"
    "Exit status: 0 done, 1 run-time error, 2 usage or refused value.\n";

namespace {

struct PointReport {
  int modes = 0;
  Real z0 = 50;
  solver::PointResult result;
  solver::Complex reflection;
  solver::Complex admittanceMs;
  std::optional<Real> swr;
  solver::CurrentArrays currents;
};

std::string PointJson(const PointReport& r) {
  const auto& fs = r.result.freeSpace;
  JsonWriter json;
  json.BeginObject().IntegerField("modes", r.modes);
  json.Key("free_space").BeginObject();
  json.Field("r", fs.resistance).Field("x", fs.reactance);
  json.Field("g_ms", fs.conductance).Field("b_ms", fs.susceptance).EndObject();
  json.Key("reflection").BeginObject();
  json.Field("re", r.reflection.re).Field("im", r.reflection.im).EndObject();
  json.Key("mutual").BeginObject();
  json.Field("r", r.result.mutual.re).Field("x", r.result.mutual.im).EndObject();
  json.Key("input").BeginObject();
  json.Field("r", r.result.input.re).Field("x", r.result.input.im).EndObject();
  json.Key("input_admittance_ms").BeginObject();
  json.Field("g", r.admittanceMs.re).Field("b", r.admittanceMs.im).EndObject();
  json.Field("z0_ohm", r.z0).Key("swr");
  if (r.swr) {
    json.Number(*r.swr);
  } else {
    json.Null();
  }
  json.Key("current").BeginArray();
  for (int k = 1; k <= solver::kCurrentPoints; ++k) {
    json.BeginObject().Field("z", r.currents.positions[k]);
    json.Field("re_ma", r.currents.currentRe[k]).Field("im_ma", r.currents.currentIm[k]);
    json.EndObject();
  }
  json.EndArray().EndObject();
  return json.Line();
}

std::string PointText(const PointReport& r, bool withCurrent) {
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
  std::string swrLabel = "SWR against " + FormatReal(r.z0, 6) + " ohm";
  swrLabel.resize(std::max<std::size_t>(swrLabel.size() + 1, 26), ' ');
  out << swrLabel << (r.swr ? f(*r.swr) : std::string("none (resistance not above 0)")) << "\n";
  if (r.result.retryLimitReached) {
    out << "warning: the mode limit was reached with the free-space resistance still <= 0\n";
  }
  if (!withCurrent) return out.str();
  out << "\ncurrent distribution (z in wavelengths from the feed, current in mA)\n"
      << "  k  z                    real                 imaginary\n";
  for (int k = 1; k <= solver::kCurrentPoints; ++k) {
    char line[160];
    std::snprintf(line, sizeof line, "%3d  %-19s  %-19s  %s\n", k,
                  f(r.currents.positions[k]).c_str(), f(r.currents.currentRe[k]).c_str(),
                  f(r.currents.currentIm[k]).c_str());
    out << line;
  }
  return out.str();
}

}  // namespace

int RunPointCommand(const std::vector<std::string>& args, const CommandContext& context) {
  Options options(args,
                  Join({kDipoleValueOptions, {"conductivity", "permittivity", "z0", "modes"}}),
                  {"json", "current"});
  solver::DipoleValues values;
  values.frequencyMHz = options.Number("frequency");
  values.lengthMetres = options.Number("length");
  values.radiusCm = options.Number("radius");
  values.height = options.Number("height");
  std::tie(values.conductivity, values.permittivity) = ReadGround(options, true);
  const Real z0 = ReadZ0(options);
  int16_t modes = ReadModes(options);
  RequireAcceptedValues({values.frequencyMHz,
                         values.lengthMetres,
                         values.radiusCm,
                         values.height,
                         values.conductivity,
                         values.permittivity,
                         {}});

  const solver::GaussRule rule =
      solver::LoadGaussRule(context.dataDirectories, solver::kGaussOrder);
  const solver::PointInput input = solver::PointInputOf(values);
  PointReport report;
  report.z0 = z0;
  report.result = solver::SolveSweepPoint(rule, input, modes, report.currents, {});
  report.modes = modes;
  report.reflection = input.groundReflection;
  report.admittanceMs = solver::AdmittanceMs(report.result.input);
  report.swr = analysis::StandingWaveRatio(report.result.input, z0);
  // Built whole before anything is printed, so a failure leaves the output empty.
  const std::string text =
      options.Has("json") ? PointJson(report) : PointText(report, options.Has("current"));
  std::cout << text;
  return driver::kExitDone;
}

}  // namespace dipole::app
