// The one SWR formula against the reflection-coefficient form.
#include "analysis/swr.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>

namespace dipole::analysis {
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

}  // namespace
}  // namespace dipole::analysis
