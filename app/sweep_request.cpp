#include "app/sweep_request.h"

#include <cmath>
#include <utility>

#include "app/options.h"
#include "driver/entry_checks.h"
#include "driver/results_file.h"
#include "driver/sweep_kinds.h"

namespace dipole::app {

namespace {

driver::SweepKind KindOf(Real value) {
  if (value != std::floor(value) || value < 1 || value > driver::kSweepKindCount) {
    throw UsageError("--kind must be a whole number from 1 to 5");
  }
  return static_cast<driver::SweepKind>(static_cast<int16_t>(value));
}

}  // namespace

SweepRequest ParseSweepRequest(const std::vector<std::string>& args) {
  Options options(
      args, {"kind", "ground", "height", "entry", "data", "graph", "csv", "z0", "config"}, {});
  SweepRequest request;
  request.kind = KindOf(options.Number("kind"));
  driver::RunParameters& p = request.parameters;
  p.sweepKind = request.kind;

  const std::vector<Real> ground = options.NumberList("ground", 2, 2);
  p.groundConductivity = ground[0];
  p.relativePermittivity = ground[1];
  const std::optional<Real> height = options.OptionalNumber("height");
  if (request.kind == driver::SweepKind::ImpedanceVsHeight) {
    if (height) throw UsageError("--height is not taken by kind 5, which sweeps the height");
  } else {
    if (!height) throw UsageError("missing option --height (kinds 1 to 4)");
    p.height = *height;
  }
  const std::size_t count = driver::TextsOf(request.kind).entryCount;
  driver::AssignEntry(request.kind, options.NumberList("entry", count, count), p);

  request.dataFile = options.OptionalText("data").value_or(driver::kResultsFileName);
  request.graphFile = options.OptionalText("graph");
  request.csvFile = options.OptionalText("csv");
  request.configFile = options.OptionalText("config");
  if (request.configFile && !request.graphFile) throw UsageError("--config needs --graph");
  if (const std::optional<Real> z0 = options.OptionalNumber("z0")) {
    if (!request.csvFile) throw UsageError("--z0 needs --csv");
    if (*z0 <= 0) throw UsageError("--z0 must be positive");
    request.z0 = *z0;
  }
  for (const auto& path :
       {request.dataFile, request.graphFile.value_or("x"), request.csvFile.value_or("x")}) {
    if (path.empty()) throw UsageError("an output path must not be empty");
  }

  if (const std::optional<std::string> failed = driver::FirstFailedCheck(request.kind, p)) {
    throw UsageError("entry refused: " + *failed);
  }
  return request;
}

}  // namespace dipole::app
