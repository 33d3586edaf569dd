// ModelSolver's accurate paths: the height sweep (what `sweep --kind 5` solves through) gives
// the points of one solve per height bit for bit, so the results file cannot tell them apart.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/model_point.h"

namespace dipole::analysis {
namespace {

TEST(ModelSolverHeights, EqualTheSolveOfEachHeightBitForBit) {
  struct Case {
    GroundModel groundModel;
    bool perfect;
    int segments;
  };
  for (const Case& c :
       {Case{GroundModel::kSommerfeld, false, 0}, Case{GroundModel::kSommerfeld, false, 30},
        Case{GroundModel::kReflection, false, 30}, Case{GroundModel::kSommerfeld, true, 30}}) {
    ModelChoice choice;
    choice.groundModel = c.groundModel;
    choice.segments = c.segments;
    DipoleSetting setting;
    setting.frequencyMHz = 7;
    setting.lengthMetres = 21.41L;
    setting.radiusCm = 0.1L;
    setting.perfectGround = c.perfect;
    setting.conductivity = 0.005L;
    setting.permittivity = 13;
    const std::vector<Real> heights = {0.5L, 0.8951L, 4.2L, 12.345L, 40};
    ModelSolver sweep(choice, nullptr);
    const std::vector<ModelPoint> all = sweep.SolveHeights(setting, heights, 0);
    ASSERT_EQ(all.size(), heights.size());
    ModelSolver one(choice, nullptr);
    // The automatic count is the lowest height's, as a sweep chooses it.
    DipoleSetting lowest = setting;
    lowest.height = heights.front();
    const int segments = c.segments != 0 ? c.segments : one.Solve(lowest).segments;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      DipoleSetting at = setting;
      at.height = heights[i];
      const ModelPoint p = one.SolveWithSegments(at, segments);
      EXPECT_EQ(all[i].segments, segments);
      EXPECT_EQ(all[i].impedance, p.impedance) << "height " << static_cast<double>(heights[i]);
      EXPECT_EQ(all[i].currentA, p.currentA);
      EXPECT_EQ(all[i].warnings, p.warnings);
    }
  }
}

}  // namespace
}  // namespace dipole::analysis
