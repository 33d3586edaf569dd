#include "analysis/resonance.h"

#include "solver/sweep_point.h"

namespace dipole::analysis {

ResonateReport ComputeResonateReport(const solver::GaussRule& rule, const ResonateSetting& setting,
                                     Real z0) {
  ResonateReport report;
  report.setting = setting;
  report.z0 = z0;
  report.wavelength = solver::WavelengthOf(setting.frequencyMHz);
  report.roots = FindReactanceRoots(
      [&](Real length) { return SamplePoint(rule, setting, length, setting.frequencyMHz); },
      ResonanceScan(report.wavelength));
  for (std::size_t i = 0; i < report.roots.size(); ++i) {
    if (report.roots[i].kind == RootKind::Resonance) {
      report.firstResonance = i;
      break;
    }
  }
  if (!report.firstResonance) return report;
  const Real length = report.roots[*report.firstResonance].root->lengthMetres;
  BandSearch search;
  search.centreMHz = setting.frequencyMHz;
  search.z0 = z0;
  report.band = FindSwrBand(
      [&](Real frequency) { return SamplePoint(rule, setting, length, frequency); }, search);
  return report;
}

}  // namespace dipole::analysis
