// "dipole sweep" as a separate process: the dialogue's results file byte for byte, refused
// entries and usage errors that leave every file alone, the CSV table by value, and outputs
// through links and devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "run_dipole.h"
#include "support/paths.h"

namespace dipole::app {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::RunDipole;
using testing::WriteBytes;

std::string DriverFixture(const std::string& name) {
  return ReadBytes(dipole::testing::FixtureDir() / "driver" / name);
}

// The values the dialogue's whole-run tests typed for each fixture.
struct KindRun {
  const char* name;
  std::vector<std::string> args;
  const char* fixture;
  bool low = false;  // the run goes below 0.2 wavelength: the classic model's warning
};

const KindRun kKindRuns[] = {
    {"AdmittanceVsLength",
     {"--kind", "1", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,9,11,1", "--model",
      "classic"},
     "kind1.dat"},
    {"ImpedanceVsLength",
     {"--kind", "2", "--ground", "0.01,15", "--height", "7.5", "--entry", "7.1,18,24,0.5",
      "--model", "classic"},
     "kind2.dat",
     true},
    {"ImpedanceVsRadius",
     {"--kind", "3", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,10,0.1,2.1",
      "--model", "classic"},
     "kind3.dat"},
    {"ImpedanceVsFrequency",
     {"--kind", "4", "--ground", "0.002,5", "--height", "15", "--entry", "10,13,16,1", "--model",
      "classic"},
     "kind4.dat"},
    {"ImpedanceVsHeight",
     {"--kind", "5", "--ground", "0.005,13", "--entry", "14.2,10,0,20,1", "--model", "classic"},
     "kind5.dat",
     true},
};

void PrintTo(const KindRun& run, std::ostream* out) {
  *out << run.name;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

testing::ProcessResult Sweep(const std::vector<std::string>& args, const fs::path& dir) {
  return RunDipole(With({"sweep"}, args), dir);
}

class SweepKinds : public ::testing::TestWithParam<KindRun> {};

TEST_P(SweepKinds, WritesTheDialoguesResultsFileByteForByte) {
  const KindRun& run = GetParam();
  const fs::path dir = dipole::testing::FreshTempDir();
  const auto result = Sweep(run.args, dir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // No progress bar when standard error is not a terminal; only the classic model's warning
  // for a run below 0.2 wavelength (kind 2: 7.5 m at 7.1 MHz, 0.178; kind 5 from 0 m).
  if (run.low) {
    EXPECT_EQ(result.err.rfind("dipole sweep: warning: low for the classic model: at ", 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  } else {
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"KERVANO.DAT"});
  EXPECT_TRUE(ReadBytes(dir / "KERVANO.DAT") == DriverFixture(run.fixture))
      << "differs from " << run.fixture;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SweepKinds, ::testing::ValuesIn(kKindRuns),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Each refusal must leave an earlier results file as it was and create nothing.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

void ExpectRefusedWithoutWriting(const std::vector<std::string>& args, const char* message) {
  const fs::path dir = dipole::testing::FreshTempDir();
  const std::string earlier = "an earlier results file\r\n";
  WriteBytes(dir / "KERVANO.DAT", earlier);
  const auto result = Sweep(With({"--csv", "table.csv", "--graph", "graph.png"}, args), dir);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(dir / "KERVANO.DAT"), earlier);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"KERVANO.DAT"});
}

TEST(SweepCommand, RefusedEntryOfEachKindNamesTheFailedTestAndWritesNothing) {
  const Refusal refusals[] = {
      // 0.001 is compared in single precision, which is slightly above 0.001.
      {"kind 1",
       {"--kind", "1", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,0.001,11,1"},
       "entry refused: start length must be at least 0.001 m"},
      {"kind 2",
       {"--kind", "2", "--ground", "0.01,15", "--height", "7.5", "--entry", "7.1,24,18,0.5"},
       "entry refused: start length must not exceed stop length"},
      {"kind 3",
       {"--kind", "3", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,10,0,0.001"},
       "entry refused: stop radius must be at least 0.001 cm"},
      {"kind 4",
       {"--kind", "4", "--ground", "0.002,5", "--height", "15", "--entry", "10,0,16,1"},
       "entry refused: start frequency must be positive"},
      {"kind 5",
       {"--kind", "5", "--ground", "0.005,13", "--entry", "14.2,10,-1,20,1"},
       "entry refused: start height must not be negative"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    ExpectRefusedWithoutWriting(r.args, r.message);
  }
}

TEST(SweepCommand, UsageErrorsExitTwoBeforeAnyFileIsTouched) {
  const std::vector<std::string> good = {"--kind", "2", "--ground", "0.005,13", "--height", "10"};
  const Refusal errors[] = {
      {"unknown option", With(good, {"--entry", "14.2,9,11,1", "--frobnicate", "1"}),
       "unknown option --frobnicate"},
      {"missing value", With(good, {"--entry"}), "option --entry needs a value"},
      {"not a number", With(good, {"--entry", "14.2,nine,11,1"}), "needs a number, got 'nine'"},
      {"short entry", With(good, {"--entry", "14.2,9,11"}), "--entry needs 4"},
      {"long entry", With(good, {"--entry", "14.2,9,11,1,5"}), "--entry needs 4"},
      {"kind 5 takes no height",
       {"--kind", "5", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,10,0,20,1"},
       "--height is not taken by kind 5"},
      {"height missing",
       {"--kind", "3", "--ground", "0.005,13", "--entry", "14.2,10,0.1,2.1"},
       "missing option --height"},
      {"kind out of range",
       {"--kind", "6", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,9,11,1"},
       "--kind must be a whole number from 1 to 5"},
      {"kind not whole",
       {"--kind", "2.5", "--ground", "0.005,13", "--height", "10", "--entry", "14.2,9,11,1"},
       "--kind must be a whole number from 1 to 5"},
      {"one ground value",
       {"--kind", "2", "--ground", "0.005", "--height", "10"},
       "--ground needs 2"},
      {"z0 not positive", With(good, {"--entry", "14.2,9,11,1", "--z0", "0"}),
       "--z0 must be positive"},
      {"same file twice", With(good, {"--entry", "14.2,9,11,1", "--data", "table.csv"}),
       "--data and --csv name the same file"},
  };
  for (const Refusal& e : errors) {
    SCOPED_TRACE(e.name);
    ExpectRefusedWithoutWriting(e.args, e.message);
  }
}

TEST(SweepCommand, OptionsOnlyMeaningfulWithAnotherAreRefused) {
  const fs::path dir = dipole::testing::FreshTempDir();
  const std::vector<std::string> args = {"--kind",   "2",  "--ground", "0.005,13",
                                         "--height", "10", "--entry",  "14.2,9,11,1"};
  EXPECT_EQ(Sweep(With(args, {"--z0", "75"}), dir).exitCode, 2);
  EXPECT_EQ(Sweep(With(args, {"--config", "x.cfg"}), dir).exitCode, 2);
  EXPECT_TRUE(Listing(dir).empty());
}

// --- the CSV table ---------------------------------------------------------------------

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

std::vector<long double> Numbers(const std::string& line, const std::string& separator) {
  std::vector<long double> values;
  for (const std::string& field : Split(line, separator)) {
    if (field.empty()) continue;
    values.push_back(std::strtold(field.c_str(), nullptr));
  }
  return values;
}

// The data row's fixed fields, blank-separated.
std::vector<long double> DataRow(const std::string& line) {
  std::istringstream in(line);
  std::vector<long double> values;
  long double v;
  while (in >> v) values.push_back(v);
  return values;
}

bool Near(long double a, long double b, long double relative) {
  return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

struct CsvCase {
  const KindRun* run;
  std::string header;
  std::vector<int> dataColumnsInCsv;  // where each data-file column sits in a CSV row
};

TEST(SweepCommand, CsvHoldsEveryPointWithImpedanceAdmittanceModesAndSwr) {
  const CsvCase cases[] = {
      {&kKindRuns[0],
       "length (m),R (ohm),X (ohm),|Z| (ohm),G (mS),B (mS),modes,SWR (75 ohm)",
       {0, 4, 5}},
      {&kKindRuns[3],
       "frequency (MHz),R (ohm),X (ohm),|Z| (ohm),G (mS),B (mS),modes,SWR (75 ohm)",
       {0, 1, 2}},
      {&kKindRuns[4],
       "height (m),R (ohm),X (ohm),|Z| (ohm),G (mS),B (mS),modes,SWR (75 ohm)",
       {0, 1, 2, 3}},
  };
  const long double z0 = 75;
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.run->name);
    const fs::path dir = dipole::testing::FreshTempDir();
    const auto result = Sweep(With(c.run->args, {"--csv", "table.csv", "--z0", "75"}), dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string csv = ReadBytes(dir / "table.csv");
    ASSERT_GE(csv.size(), 2u);
    ASSERT_EQ(csv.substr(csv.size() - 2), "\r\n");
    const std::vector<std::string> lines = Split(csv.substr(0, csv.size() - 2), "\r\n");
    const std::vector<std::string> data = Split(ReadBytes(dir / "KERVANO.DAT"), "\r\n");
    ASSERT_EQ(lines.size(), 102u);
    ASSERT_GE(data.size(), 107u);
    EXPECT_EQ(lines[0], c.header);
    for (std::size_t point = 1; point <= 101; ++point) {
      SCOPED_TRACE("point " + std::to_string(point));
      const std::vector<long double> row = Numbers(lines[point], ",");
      ASSERT_EQ(Split(lines[point], ",").size(), 8u);
      ASSERT_EQ(row.size(), 8u);
      const std::vector<long double> fixed = DataRow(data[5 + point]);
      ASSERT_EQ(fixed.size(), c.dataColumnsInCsv.size());
      // The data file holds the same values rounded to 4 decimals.
      for (std::size_t k = 0; k < fixed.size(); ++k) {
        EXPECT_NEAR(row[c.dataColumnsInCsv[k]], fixed[k], 0.00005L + 1e-9L) << "column " << k;
      }
      const std::complex<long double> z(row[1], row[2]);
      EXPECT_TRUE(Near(row[3], std::abs(z), 1e-10L)) << lines[point];
      const std::complex<long double> y = 1000.0L / z;
      EXPECT_TRUE(Near(row[4], y.real(), 1e-10L)) << lines[point];
      EXPECT_TRUE(Near(row[5], y.imag(), 1e-10L)) << lines[point];
      EXPECT_EQ(row[6], 3);
      const long double rho = std::abs((z - z0) / (z + z0));
      EXPECT_TRUE(Near(row[7], (1 + rho) / (1 - rho), 1e-10L)) << lines[point];
    }
  }
}

// --- where the outputs go ---------------------------------------------------------------

TEST(SweepCommand, OutputsThroughSymbolicLinksKeepTheLinks) {
  const fs::path dir = dipole::testing::FreshTempDir();
  fs::create_directory(dir / "real");
  for (const char* name : {"results.dat", "table.csv", "graph.png"}) {
    WriteBytes(dir / "real" / name, "earlier");
    fs::create_symlink(fs::path("real") / name, dir / (std::string("link-") + name));
  }
  const auto result = Sweep(
      With(kKindRuns[1].args,
           {"--data", "link-results.dat", "--csv", "link-table.csv", "--graph", "link-graph.png"}),
      dir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* name : {"results.dat", "table.csv", "graph.png"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / (std::string("link-") + name))));
    EXPECT_NE(ReadBytes(dir / "real" / name), "earlier");
  }
  EXPECT_TRUE(ReadBytes(dir / "real" / "results.dat") == DriverFixture("kind2.dat"));
  EXPECT_EQ(Listing(dir / "real"),
            (std::vector<std::string>{"graph.png", "results.dat", "table.csv"}));
}

TEST(SweepCommand, DevNullTakesTheResultsAndStaysADevice) {
  const fs::path dir = dipole::testing::FreshTempDir();
  const auto result = Sweep(With(kKindRuns[1].args, {"--data", "/dev/null"}), dir);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_TRUE(Listing(dir).empty());
}

TEST(SweepCommand, UnwritableOutputExitsOneNamingItAndKeepsTheEarlierResults) {
  const fs::path dir = dipole::testing::FreshTempDir();
  const std::string earlier = "an earlier results file\r\n";
  WriteBytes(dir / "KERVANO.DAT", earlier);
  // The table cannot be created: the run stops before the results file is put in place.
  auto result = Sweep(With(kKindRuns[1].args, {"--csv", "missing/table.csv"}), dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("missing/table.csv"), std::string::npos) << result.err;
  EXPECT_EQ(ReadBytes(dir / "KERVANO.DAT"), earlier);

  result = Sweep(With(kKindRuns[1].args, {"--data", "missing/results.dat"}), dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("missing/results.dat"), std::string::npos) << result.err;

  result = Sweep(With(kKindRuns[1].args, {"--graph", "missing/graph.png"}), dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("missing/graph.png"), std::string::npos) << result.err;
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"KERVANO.DAT"});
}

TEST(SweepCommand, PlotWarningExitsThreeAndKeepsTheResultsFile) {
  const fs::path dir = dipole::testing::FreshTempDir();
  // A start equal to the stop is accepted; its graph is refused.
  const auto result = Sweep({"--kind", "2", "--ground", "0.005,13", "--height", "10", "--entry",
                             "14.2,10,10,1", "--graph", "graph.png"},
                            dir);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("WARNING!  Error in X data."), std::string::npos) << result.err;
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"KERVANO.DAT"});
  EXPECT_EQ(Split(ReadBytes(dir / "KERVANO.DAT"), "\r\n").size(), 108u);  // 107 lines, then ""
}

TEST(SweepCommand, HelpAndVersion) {
  const fs::path dir = dipole::testing::FreshTempDir();
  const auto top = RunDipole({"--help"}, dir);
  EXPECT_EQ(top.exitCode, 0);
  for (const char* command : {"dipole sweep", "dipole plot", "dipole point"}) {
    EXPECT_NE(top.out.find(command), std::string::npos) << command;
  }
  const auto sweep = RunDipole({"sweep", "--help"}, dir);
  EXPECT_EQ(sweep.exitCode, 0);
  EXPECT_EQ(sweep.out.rfind("usage: dipole sweep --kind K", 0), 0u) << sweep.out;
  const auto version = RunDipole({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("dipole ", 0), 0u);
  EXPECT_TRUE(Listing(dir).empty());
}

}  // namespace
}  // namespace dipole::app
