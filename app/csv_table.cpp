#include "app/csv_table.h"

#include <cmath>

#include "analysis/swr.h"
#include "app/number_format.h"
#include "solver/complex.h"

namespace dipole::app {

namespace {

constexpr int kDigits = 12;

const char* SweptCaption(driver::SweepKind kind) {
  switch (kind) {
    case driver::SweepKind::AdmittanceVsLength:
    case driver::SweepKind::ImpedanceVsLength:
      return "length (m)";
    case driver::SweepKind::ImpedanceVsRadius:
      return "radius (cm)";
    case driver::SweepKind::ImpedanceVsFrequency:
      return "frequency (MHz)";
    case driver::SweepKind::ImpedanceVsHeight:
      break;
  }
  return "height (m)";
}

std::string Field(Real value) {
  return FormatReal(value, kDigits);
}

}  // namespace

std::string CsvHeader(driver::SweepKind kind, Real z0) {
  return std::string(SweptCaption(kind)) + ",R (ohm),X (ohm),|Z| (ohm),G (mS),B (mS),modes,SWR (" +
         Field(z0) + " ohm)";
}

std::string CsvRow(const driver::SweepPointReport& report, Real z0) {
  const solver::Complex& z = report.result.input;
  // The same division the admittance sweep's data rows use.
  const solver::Complex y = solver::ComplexDivide(1, 0, z.re, z.im);
  const std::optional<Real> swr = analysis::StandingWaveRatio(z, z0);
  return Field(report.sweptValue) + "," + Field(z.re) + "," + Field(z.im) + "," +
         Field(std::hypot(z.re, z.im)) + "," + Field(y.re * 1000) + "," + Field(y.im * 1000) + "," +
         std::to_string(report.modeCount) + "," + (swr ? Field(*swr) : std::string());
}

}  // namespace dipole::app
