// A table row's empty field when there is no finite SWR.
#include "app/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace dipole::app {
namespace {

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
