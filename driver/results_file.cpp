#include "driver/results_file.h"

#include <algorithm>

#include "driver/fixed_field.h"
#include "driver/sweep_kinds.h"
#include "font/number_text.h"

namespace dipole::driver {

namespace {

// A number of the parameter line: its number text without the sign cell.
std::string Bare(Real value, int digits) {
  std::string text = font::NumberText(value, digits);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

std::string ParameterLine(SweepKind kind, const RunParameters& p) {
  const std::string ground = " MHz   SIG=" + Bare(p.groundConductivity, 5) +
                             " mhos/m   EpsR=" + Bare(p.relativePermittivity, 3);
  switch (kind) {
    case SweepKind::AdmittanceVsLength:
    case SweepKind::ImpedanceVsLength:
      return "F=" + Bare(p.frequencyMHz, 16) + ground + "   A=" + Bare(p.radiusCm, 16) +
             " cm   H=" + Bare(p.height, 16) + " m";
    case SweepKind::ImpedanceVsRadius:
      return "F=" + Bare(p.frequencyMHz, 16) + ground + "   L=" + Bare(p.lengthMetres, 16) +
             " m   H=" + Bare(p.height, 16) + " m";
    case SweepKind::ImpedanceVsFrequency:
      return "L=" + Bare(p.lengthMetres, 16) + " m   A=" + Bare(p.radiusCm, 16) +
             " cm   SIG=" + Bare(p.groundConductivity, 5) +
             " mhos/m   EpsR=" + Bare(p.relativePermittivity, 3) + "  H=" + Bare(p.height, 16) +
             " m";
    case SweepKind::ImpedanceVsHeight:
      return "F=" + Bare(p.frequencyMHz, 16) + ground + "   A=" + Bare(p.radiusCm, 16) +
             " cm   L=" + Bare(p.lengthMetres, 16) + " m";
  }
  return {};
}

}  // namespace

std::vector<std::string> ResultsHeaderLines(SweepKind kind, const RunParameters& parameters,
                                            int16_t modeCount) {
  const SweepKindTexts& texts = TextsOf(kind);
  return {
      std::string(texts.plotLayoutLine),
      std::string(texts.title) + font::NumberText(modeCount, 7) + " MODES",
      ParameterLine(kind, parameters),
      std::string(texts.horizontalCaption),
      std::string(texts.verticalCaption),
      std::string(texts.columnHeader),
  };
}

std::string ResultsRowText(SweepKind kind, const RowValues& row) {
  const SweepKindTexts& texts = TextsOf(kind);
  std::string text;
  for (std::size_t i = 0; i < texts.rowValueCount; ++i) {
    if (i > 0) text += ' ';
    text += FormatFixed(i < row.count ? row.values[i] : Real(0), texts.fieldWidths[i], 4);
  }
  return text;
}

std::unique_ptr<platform::TextOutputFile> OpenResultsFile(SweepKind kind,
                                                          const RunParameters& parameters,
                                                          int16_t modeCount,
                                                          const std::filesystem::path& path) {
  auto file = std::make_unique<platform::TextOutputFile>(path);
  for (const std::string& line : ResultsHeaderLines(kind, parameters, modeCount)) {
    file->WriteLine(line);
  }
  return file;
}

void WriteResultsRow(platform::TextOutputFile& file, SweepKind kind, const RowValues& row) {
  file.WriteLine(ResultsRowText(kind, row));
}

void CloseResultsFile(platform::TextOutputFile& file) {
  file.Close();
}

}  // namespace dipole::driver
