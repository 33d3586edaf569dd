/*
 * Checks the search for a data file through an ordered list of directories. Each test fills a
 * MemoryMachine's dataDirectories with fresh temporary directories and passes that list to
 * LocateDataFile. A hit must give the full path from the earliest directory holding a regular file
 * of that name, and a miss must throw.
 */
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/memory_machine.h"
#include "platform/runtime_error.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

TEST(LocateDataFileTest, TakesTheFirstDirectoryThatHoldsTheFile) {
  auto first = testing::FreshTempDir();
  auto second = testing::FreshTempDir();
  auto third = testing::FreshTempDir();
  std::ofstream(second / "HDWRE.CFG") << "9,640,350\r\n";
  std::ofstream(third / "HDWRE.CFG") << "12,640,480\r\n";
  std::filesystem::create_directory(first / "HDWRE.CFG");  // a directory is not the file
  MemoryMachine m;
  m.machine.dataDirectories = {first, second, third};
  // The second directory as the answer shows both that the search goes past the first and that it
  // stops before the third.
  EXPECT_EQ(LocateDataFile(m.machine.dataDirectories, "HDWRE.CFG"), second / "HDWRE.CFG");
}

TEST(LocateDataFileTest, NoneHoldsItReportsEveryPlaceTried) {
  auto first = testing::FreshTempDir();
  auto second = testing::FreshTempDir();
  MemoryMachine m;
  m.machine.dataDirectories = {first, second};
  try {
    LocateDataFile(m.machine.dataDirectories, "GAUSS32.DAT");
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), RunTimeError::kFileNotFound);
    EXPECT_EQ(std::string(error.what()),
              "GAUSS32.DAT not found; looked in: " + first.string() + ", " + second.string());
  }
}

}  // namespace
}  // namespace dipole::platform
