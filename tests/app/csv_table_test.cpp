// The SWR of a table row and the row's empty field when there is no finite SWR.
#include "app/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace dipole::app {
namespace {

TEST(StandingWaveRatio, MatchesTheReflectionCoefficientForm) {
  struct Case {
    Real r, x, z0;
  };
  const Case cases[] = {
      {50, 0, 50},       {100, 0, 50},    {25, 0, 50}, {73.1, 42.5, 50},
      {80.8, -26.1, 75}, {0.01, 300, 50},  // almost total reflection, where 1 - |rho| cancels badly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.r)) + " + j" +
                 std::to_string(static_cast<double>(c.x)));
    const std::complex<Real> z(c.r, c.x);
    const Real rho = std::abs((z - c.z0) / (z + c.z0));
    const auto swr = StandingWaveRatio({c.r, c.x}, c.z0);
    ASSERT_TRUE(swr.has_value());
    EXPECT_NEAR(static_cast<double>(*swr / ((1 + rho) / (1 - rho))), 1.0, 1e-9);
  }
  EXPECT_EQ(*StandingWaveRatio({50, 0}, 50), 1);
  EXPECT_EQ(*StandingWaveRatio({100, 0}, 50), 2);
}

TEST(StandingWaveRatio, NoValueWithoutAPositiveResistance) {
  EXPECT_FALSE(StandingWaveRatio({0, 10}, 50).has_value());
  EXPECT_FALSE(StandingWaveRatio({-5, 10}, 50).has_value());
}

TEST(CsvRow, LeavesTheSwrFieldEmptyWhenItHasNoValue) {
  driver::SweepPointReport report;
  report.sweptValue = 14.2L;
  report.modeCount = 4;
  report.result.input = {0, 25};
  EXPECT_EQ(CsvRow(report, 50), "14.2,0,25,25,0,-40,4,");
  report.result.input = {100, 0};
  EXPECT_EQ(CsvRow(report, 50), "14.2,100,0,100,10,0,4,2");
}

}  // namespace
}  // namespace dipole::app
