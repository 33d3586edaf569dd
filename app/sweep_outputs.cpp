#include "app/sweep_outputs.h"

#include <utility>

#include "app/csv_table.h"
#include "driver/results_file.h"
#include "driver/sweep_screen.h"

namespace dipole::app {

SweepOutputs::SweepOutputs(std::filesystem::path dataFile,
                           std::optional<std::filesystem::path> csvFile, Real z0)
    : dataPath_(std::move(dataFile)), csvPath_(std::move(csvFile)), z0_(z0) {}

void SweepOutputs::SweepStarting(driver::SweepKind kind, const driver::RunParameters& parameters,
                                 int16_t modeCount) {
  kind_ = kind;
  data_ = driver::OpenResultsFile(kind, parameters, modeCount, dataPath_);
  // The same lines the writer wrote, each with its CR LF.
  for (const std::string& line : driver::ResultsHeaderLines(kind, parameters, modeCount)) {
    resultsBytes_ += line + "\r\n";
  }
  if (csvPath_) {
    csv_ = std::make_unique<platform::TextOutputFile>(*csvPath_);
    csv_->WriteLine(CsvHeader(kind, z0_));
  }
  progress_.Show(0);
}

void SweepOutputs::PointFinished(const driver::SweepPointReport& report) {
  limit_.Note(report);
  driver::WriteResultsRow(*data_, kind_, report.row);
  resultsBytes_ += driver::ResultsRowText(kind_, report.row) + "\r\n";
  if (csv_) csv_->WriteLine(CsvRow(report, z0_));
  progress_.Show(report.index);
}

void SweepOutputs::SweepFinished() {
  progress_.Finish();
  // Both written and synced before either replaces a file, and streams written before any
  // rename: a full disk or a failed stream keeps every earlier file.
  data_->Prepare();
  if (csv_) csv_->Prepare();
  if (csv_ && csv_->WrittenInPlace()) csv_->Close();
  driver::CloseResultsFile(*data_);
  if (csv_) csv_->Close();
}

std::string SweepOutputs::ModeLimitNotice() const {
  if (limit_.points() == 0) return {};
  return driver::ModeLimitText(limit_);
}

}  // namespace dipole::app
