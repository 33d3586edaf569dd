// The installed program: cmake --install under a temporary prefix and under DESTDIR, then a
// sweep run from an unrelated directory finds its data files from the executable's place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run_dipole.h"
#include "support/paths.h"

namespace dipole::app {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::RunProcess;

// The executable is built at the top of the build tree.
fs::path BuildDir() {
  return dipole::testing::Executable().parent_path();
}

void Install(const std::vector<std::string>& extraArgs,
             const std::map<std::string, std::string>& environment) {
  std::vector<std::string> args = {"cmake", "--install", BuildDir().string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const auto result = RunProcess("/usr/bin/env", args, BuildDir(), environment);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
}

// The installed executable: wherever the configured prefix put it under `root`.
fs::path FindExecutable(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().filename() == "dipole" &&
        entry.path().parent_path().filename() == "bin") {
      return entry.path();
    }
  }
  return {};
}

void ExpectInstalledTreeWorks(const fs::path& root) {
  const fs::path exe = FindExecutable(root);
  ASSERT_FALSE(exe.empty()) << "no bin/dipole under " << root;
  const fs::path prefix = exe.parent_path().parent_path();
  EXPECT_TRUE(fs::exists(prefix / "share" / "dipole" / "GAUSS32.DAT"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "dipole" / "HDWRE.CFG"));
  const fs::path man = prefix / "share" / "man" / "man1" / "dipole.1";
  ASSERT_TRUE(fs::exists(man));
  EXPECT_EQ(ReadBytes(man), ReadBytes(dipole::testing::SourceDir() / "app" / "dipole.1"));

  const fs::path elsewhere = dipole::testing::FreshTempDir();
  const auto result =
      RunProcess(exe,
                 {"sweep", "--kind", "2", "--ground", "0.01,15", "--height", "7.5", "--entry",
                  "7.1,18,24,0.5", "--graph", "graph.png", "--model", "classic"},
                 elsewhere);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Listing(elsewhere), (std::vector<std::string>{"KERVANO.DAT", "graph.png"}));
  EXPECT_TRUE(ReadBytes(elsewhere / "KERVANO.DAT") ==
              ReadBytes(dipole::testing::FixtureDir() / "driver" / "kind2.dat"));
}

TEST(Install, UnderATemporaryPrefixTheProgramFindsItsDataFiles) {
  const fs::path prefix = dipole::testing::FreshTempDir();
  Install({"--prefix", prefix.string()}, {});
  ExpectInstalledTreeWorks(prefix);

  // Without its display configuration the program says where it looked: the installed
  // data directory is among the places, found from the executable.
  fs::remove(prefix / "share" / "dipole" / "HDWRE.CFG");
  const fs::path elsewhere = dipole::testing::FreshTempDir();
  const auto result = RunProcess(prefix / "bin" / "dipole",
                                 {"plot", "--data", "none.dat", "--graph", "g.png"}, elsewhere);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("HDWRE.CFG not found"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find((prefix / "share" / "dipole").string()), std::string::npos)
      << result.err;
}

TEST(Install, UnderDestdirTheProgramFindsItsDataFiles) {
  const fs::path root = dipole::testing::FreshTempDir();
  Install({}, {{"DESTDIR", root.string()}});
  ExpectInstalledTreeWorks(root);
}

}  // namespace
}  // namespace dipole::app
