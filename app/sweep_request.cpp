#include "app/sweep_request.h"

#include <cmath>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/options.h"
#include "app/value_checks.h"
#include "driver/entry_checks.h"
#include "driver/results_file.h"
#include "driver/sweep_kinds.h"

namespace dipole::app {

namespace {

namespace fs = std::filesystem;

driver::SweepKind KindOf(Real value) {
  if (value != std::floor(value) || value < 1 || value > driver::kSweepKindCount) {
    throw UsageError("--kind must be a whole number from 1 to 5");
  }
  return static_cast<driver::SweepKind>(static_cast<int16_t>(value));
}

// Two outputs on one regular file would leave only the last one written; a device such as
// /dev/null may take both.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const fs::file_status status = fs::status(a, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return false;
  if (fs::equivalent(a, b, error)) return true;
  const fs::path left = fs::weakly_canonical(a, error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(b, error);
  return !error && left == right;
}

void RequireDistinct(const std::vector<std::pair<const char*, fs::path>>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (SameFile(outputs[i].second, outputs[j].second)) {
        throw UsageError(std::string(outputs[i].first) + " and " + outputs[j].first +
                         " name the same file");
      }
    }
  }
}

// The values the command line gave for the kind: the fixed ones under the shared checks,
// the swept start and stop only required to be finite (their bounds are the entry's).
CommandValues CommandValuesOf(driver::SweepKind kind, const driver::RunParameters& p) {
  const driver::SweepKindDescriptor& descriptor = driver::DescriptorOf(kind);
  CommandValues values;
  values.conductivity = p.groundConductivity;
  values.permittivity = p.relativePermittivity;
  const auto fixed = [&](Real driver::RunParameters::*field) {
    return descriptor.sweptField == field ? std::nullopt : std::optional<Real>(p.*field);
  };
  values.height = fixed(&driver::RunParameters::height);
  values.frequencyMHz = fixed(&driver::RunParameters::frequencyMHz);
  values.lengthMetres = fixed(&driver::RunParameters::lengthMetres);
  values.radiusCm = fixed(&driver::RunParameters::radiusCm);
  values.others = {{"start value", p.startValue}, {"stop value", p.stopValue}};
  return values;
}

}  // namespace

SweepRequest ParseSweepRequest(const std::vector<std::string>& args) {
  // The sweep's classic model is the dialogue's, from 3 modes: it takes no --modes.
  OptionNames modelOptions = kModelOptions;
  modelOptions.erase("modes");
  Options options(
      args,
      Join({{"kind", "ground", "height", "entry", "data", "graph", "csv", "z0", "config"},
            modelOptions}),
      {});
  SweepRequest request;
  request.kind = KindOf(options.Number("kind"));
  driver::RunParameters& p = request.parameters;
  p.sweepKind = request.kind;

  if (options.OptionalText("ground") == std::optional<std::string>("perfect")) {
    throw UsageError(
        "--ground perfect is not taken by dipole sweep: its results file records "
        "the ground's conductivity and dielectric constant");
  }
  std::tie(p.groundConductivity, p.relativePermittivity) = ReadGround(options);
  request.choice = ReadModelChoice(options, GroundValues{});
  const std::optional<Real> height = options.OptionalNumber("height");
  if (request.kind == driver::SweepKind::ImpedanceVsHeight) {
    if (height) throw UsageError("--height is not taken by kind 5, which sweeps the height");
  } else {
    if (!height) throw UsageError("missing option --height (kinds 1 to 4)");
    p.height = *height;
  }
  const std::size_t count = driver::DescriptorOf(request.kind).entryCount;
  driver::AssignEntry(request.kind, options.NumberList("entry", count, count), p);

  request.dataFile = options.OptionalText("data").value_or(driver::kResultsFileName);
  request.graphFile = options.OptionalText("graph");
  request.csvFile = options.OptionalText("csv");
  request.configFile = options.OptionalText("config");
  if (request.configFile && !request.graphFile) throw UsageError("--config needs --graph");
  if (options.Has("z0")) {
    if (!request.csvFile) throw UsageError("--z0 needs --csv");
    request.z0 = ReadZ0(options);
  }
  for (const auto& path :
       {request.dataFile, request.graphFile.value_or("x"), request.csvFile.value_or("x")}) {
    if (path.empty()) throw UsageError("an output path must not be empty");
  }

  RequireAcceptedValues(CommandValuesOf(request.kind, p));
  if (const std::optional<std::string> failed = driver::FirstFailedCheck(request.kind, p)) {
    throw UsageError("entry refused: " + *failed);
  }
  if (request.choice.model == analysis::Model::kAccurate) {
    // Every point must suit the engine: the swept value's two ends, with the fixed ones.
    for (const Real end : {p.startValue, p.stopValue}) {
      driver::RunParameters at = p;
      at.*driver::DescriptorOf(request.kind).sweptField = end;
      CommandValues values{at.frequencyMHz,       at.lengthMetres,         at.radiusCm, at.height,
                           at.groundConductivity, at.relativePermittivity, true,        {}};
      RequireAcceptedValues(values);
    }
  }
  std::vector<std::pair<const char*, fs::path>> outputs = {{"--data", request.dataFile}};
  if (request.graphFile) outputs.emplace_back("--graph", *request.graphFile);
  if (request.csvFile) outputs.emplace_back("--csv", *request.csvFile);
  RequireDistinct(outputs);
  return request;
}

}  // namespace dipole::app
