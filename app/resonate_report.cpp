#include "app/resonate_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/number_format.h"
#include "solver/sweep_point.h"

namespace dipole::app {

using analysis::BandOutcome;
using analysis::PointSample;
using analysis::ReactanceRoot;
using analysis::ResonateReport;
using analysis::ResonateSetting;
using analysis::RootKind;
using analysis::RootKindName;
using analysis::SwrBand;

namespace {

std::string Fixed(Real value, int decimals) {
  char buffer[64];
  // Rounded to the decimals shown, so a reactance of -3e-9 reads "0.00", not "-0.00".
  const Real scale = std::pow(Real(10), decimals);
  Real shown = std::round(value * scale) / scale;
  if (shown == 0) shown = 0;
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, shown);
  return buffer;
}

std::string Impedance(const solver::Complex& z) {
  return Fixed(z.re, 2) + (Fixed(z.im, 2)[0] == '-' ? " - j" : " + j") + Fixed(std::fabs(z.im), 2) +
         " ohm";
}

std::string Label(const std::string& text, std::size_t width = 20) {
  return text + std::string(text.size() < width ? width - text.size() : 1, ' ');
}

std::string BandText(const ResonateReport& r) {
  const SwrBand& band = *r.band;
  switch (band.outcome) {
    case BandOutcome::MismatchedAtCentre:
      return "none (the SWR at resonance is above 2)";
    case BandOutcome::EdgeOutOfReach:
      return "none (an edge lies beyond 30 % of " + FormatReal(r.setting.frequencyMHz, 12) +
             " MHz)";
    case BandOutcome::Found:
      break;
  }
  const Real low = band.low->sample.frequencyMHz, high = band.high->sample.frequencyMHz;
  std::string text =
      Fixed(low, 3) + " to " + Fixed(high, 3) + " MHz (" + Fixed((high - low) * 1000, 0) + " kHz)";
  if (!band.low->toleranceMet || !band.high->toleranceMet) {
    text += ", the SWR jumps across 2 at an edge";
  }
  return text;
}

std::string RootLine(const ResonateReport& r, const ReactanceRoot& root) {
  std::string line = "  " + Label(RootKindName(root.kind), 18);
  if (root.kind == RootKind::ModeJump) {
    return line + Fixed(root.before.lengthMetres, 5) + " to " + Fixed(root.after.lengthMetres, 5) +
           " m   " + FormatReal(root.before.lengthMetres / r.wavelength, 6) + " to " +
           FormatReal(root.after.lengthMetres / r.wavelength, 6) + " wavelengths   modes " +
           std::to_string(root.before.modes) + " to " + std::to_string(root.after.modes) + "\n";
  }
  line += Fixed(root.root->lengthMetres, 5) + " m   " +
          FormatReal(root.root->lengthMetres / r.wavelength, 6) + " wavelengths   R " +
          Fixed(root.root->input.re, 2) + " ohm";
  if (!root.toleranceMet) line += "   (reactance not pinned to 1e-7 ohm)";
  return line + "\n";
}

std::string Json(Real value) {
  return FormatReal(value, 21);
}

std::string JsonRoot(const ResonateReport& r, const ReactanceRoot& root) {
  std::ostringstream out;
  out << "{\"kind\": \"" << RootKindName(root.kind) << "\", ";
  if (root.kind == RootKind::ModeJump) {
    out << "\"from_m\": " << Json(root.before.lengthMetres)
        << ", \"to_m\": " << Json(root.after.lengthMetres)
        << ", \"from_wavelengths\": " << Json(root.before.lengthMetres / r.wavelength)
        << ", \"to_wavelengths\": " << Json(root.after.lengthMetres / r.wavelength)
        << ", \"modes_before\": " << root.before.modes << ", \"modes_after\": " << root.after.modes
        << "}";
    return out.str();
  }
  const PointSample& s = *root.root;
  out << "\"length_m\": " << Json(s.lengthMetres)
      << ", \"length_wavelengths\": " << Json(s.lengthMetres / r.wavelength)
      << ", \"r\": " << Json(s.input.re) << ", \"x\": " << Json(s.input.im)
      << ", \"modes\": " << s.modes << ", \"converged\": " << (root.toleranceMet ? "true" : "false")
      << "}";
  return out.str();
}

std::string JsonBand(const SwrBand& band) {
  if (band.outcome != BandOutcome::Found) return "null";
  return "{\"low_mhz\": " + Json(band.low->sample.frequencyMHz) +
         ", \"high_mhz\": " + Json(band.high->sample.frequencyMHz) +
         ", \"low_swr\": " + Json(band.low->swr) + ", \"high_swr\": " + Json(band.high->swr) + "}";
}

const char* BandNone(const SwrBand& band) {
  switch (band.outcome) {
    case BandOutcome::MismatchedAtCentre:
      return "\"swr above 2 at resonance\"";
    case BandOutcome::EdgeOutOfReach:
      return "\"edge beyond 30 %\"";
    case BandOutcome::Found:
      break;
  }
  return "null";
}

}  // namespace

std::string ResonateText(const ResonateReport& r) {
  std::ostringstream out;
  const ResonateSetting& s = r.setting;
  out << "dipole at " << FormatReal(s.frequencyMHz, 12) << " MHz (wavelength "
      << Fixed(r.wavelength, 5) << " m), radius " << FormatReal(s.radiusCm, 12) << " cm, "
      << FormatReal(s.height, 12) << " m over " << FormatReal(s.conductivity, 12) << " S/m and "
      << FormatReal(s.permittivity, 12) << "\n";
  if (r.firstResonance) {
    const PointSample& at = *r.roots[*r.firstResonance].root;
    out << Label("resonance") << Fixed(at.lengthMetres, 5) << " m   "
        << FormatReal(at.lengthMetres / r.wavelength, 6) << " wavelengths\n"
        << Label("impedance") << Impedance(at.input) << "\n"
        << Label("SWR against " + FormatReal(r.z0, 6) + " ohm") << Fixed(SwrOf(at, r.z0), 3) << "\n"
        << Label("modes used") << at.modes << "\n"
        << Label("SWR <= 2") << BandText(r) << "\n";
    if (!r.roots[*r.firstResonance].toleranceMet) {
      out << "warning: the reactance there was not brought below 1e-7 ohm\n";
    }
  } else {
    out << Label("resonance") << "none between 0.2 and 1.2 wavelengths\n";
  }
  std::string others;
  for (std::size_t i = 0; i < r.roots.size(); ++i) {
    if (r.firstResonance && i == *r.firstResonance) continue;
    others += RootLine(r, r.roots[i]);
  }
  const char* heading = r.firstResonance ? "other roots" : "roots";
  out << (others.empty() ? Label(heading) + "none\n" : std::string(heading) + "\n") << others;
  return out.str();
}

std::string ResonateJson(const ResonateReport& r) {
  std::ostringstream out;
  out << "{\"frequency_mhz\": " << Json(r.setting.frequencyMHz)
      << ", \"wavelength_m\": " << Json(r.wavelength) << ", \"z0_ohm\": " << Json(r.z0)
      << ", \"resonance\": ";
  if (r.firstResonance) {
    const PointSample& at = *r.roots[*r.firstResonance].root;
    out << "{\"length_m\": " << Json(at.lengthMetres)
        << ", \"length_wavelengths\": " << Json(at.lengthMetres / r.wavelength)
        << ", \"r\": " << Json(at.input.re) << ", \"x\": " << Json(at.input.im)
        << ", \"swr\": " << Json(SwrOf(at, r.z0)) << ", \"modes\": " << at.modes
        << ", \"converged\": " << (r.roots[*r.firstResonance].toleranceMet ? "true" : "false")
        << ", \"band\": " << JsonBand(*r.band) << ", \"band_none\": " << BandNone(*r.band) << "}";
  } else {
    out << "null";
  }
  out << ", \"others\": [";
  bool first = true;
  for (std::size_t i = 0; i < r.roots.size(); ++i) {
    if (r.firstResonance && i == *r.firstResonance) continue;
    out << (first ? "" : ", ") << JsonRoot(r, r.roots[i]);
    first = false;
  }
  out << "]}\n";
  return out.str();
}

}  // namespace dipole::app
