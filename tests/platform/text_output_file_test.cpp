#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Entries(const fs::path& dir) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

// The error of `action`; fails the test when there is none.
template <typename Action>
RunTimeError ErrorOf(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return RunTimeError(0, "");
}

TEST(TextOutputFileTest, WritesLinesEndedByCrLfAndLeavesNoTemporary) {
  auto dir = testing::FreshTempDir();
  TextOutputFile file(dir / "KERVANO.DAT");
  file.WriteLine("first");
  file.WriteLine("");
  EXPECT_FALSE(fs::exists(dir / "KERVANO.DAT"));  // nothing replaced before the close
  file.Close();
  EXPECT_EQ(Contents(dir / "KERVANO.DAT"), "first\r\n\r\n");
  EXPECT_EQ(Entries(dir), 1);
}

TEST(TextOutputFileTest, ReplacesAnEarlierFileAndKeepsItsPermissions) {
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "KERVANO.DAT") << "old";
  fs::permissions(dir / "KERVANO.DAT", fs::perms(0640));
  TextOutputFile file(dir / "KERVANO.DAT");
  file.WriteLine("new");
  file.Close();
  EXPECT_EQ(Contents(dir / "KERVANO.DAT"), "new\r\n");
  EXPECT_EQ(fs::status(dir / "KERVANO.DAT").permissions(), fs::perms(0640));
}

TEST(TextOutputFileTest, AnAbandonedWriteKeepsTheEarlierFileAndRemovesTheTemporary) {
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "KERVANO.DAT") << "old";
  {
    TextOutputFile file(dir / "KERVANO.DAT");
    file.WriteLine("half a run");
    EXPECT_EQ(Entries(dir), 2);  // the temporary sits beside the target
  }
  EXPECT_EQ(Contents(dir / "KERVANO.DAT"), "old");
  EXPECT_EQ(Entries(dir), 1);
}

TEST(TextOutputFileTest, AFailedReplaceKeepsTheEarlierFileAndRemovesTheTemporary) {
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "KERVANO.DAT") << "old";
  TextOutputFile file(dir / "KERVANO.DAT");
  file.WriteLine("new");
  // Make the rename fail for root too: the target has turned into a non-empty directory.
  fs::rename(dir / "KERVANO.DAT", dir / "saved");
  fs::create_directories(dir / "KERVANO.DAT" / "inside");
  auto error = ErrorOf([&] { file.Close(); });
  EXPECT_EQ(error.number(), RunTimeError::kPathFileAccessError);
  EXPECT_NE(std::string(error.what()).find("KERVANO.DAT"), std::string::npos);
  EXPECT_EQ(Contents(dir / "saved"), "old");
  EXPECT_EQ(Entries(dir), 2);  // the directory and the saved file, no temporary
}

TEST(TextOutputFileTest, ASymbolicLinkIsWrittenThroughAndSurvives) {
  auto dir = testing::FreshTempDir();
  fs::create_directory(dir / "real");
  std::ofstream(dir / "real" / "data.txt") << "old";
  fs::create_symlink("real/data.txt", dir / "link.txt");
  TextOutputFile file(dir / "link.txt");
  file.WriteLine("through");
  file.Close();
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Contents(dir / "real" / "data.txt"), "through\r\n");
  EXPECT_EQ(Entries(dir / "real"), 1);
  EXPECT_EQ(Entries(dir), 2);
}

TEST(TextOutputFileTest, ADanglingLinkCreatesItsTarget) {
  auto dir = testing::FreshTempDir();
  fs::create_symlink("target.txt", dir / "link.txt");
  TextOutputFile file(dir / "link.txt");
  file.WriteLine("x");
  file.Close();
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Contents(dir / "target.txt"), "x\r\n");
}

TEST(TextOutputFileTest, AFullDeviceIsReportedAsDiskFullAndStaysADevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto error = ErrorOf([] {
    TextOutputFile file("/dev/full");
    file.WriteLine("nowhere to go");
    file.Close();
  });
  EXPECT_EQ(error.number(), RunTimeError::kDiskFull);
  EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(TextOutputFileTest, ANullDeviceIsWrittenInPlace) {
  {
    TextOutputFile file("/dev/null");
    file.WriteLine("discarded");
    file.Close();
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(TextOutputFileTest, AMissingDirectoryIsAClearError) {
  auto dir = testing::FreshTempDir();
  auto error = ErrorOf([&] { TextOutputFile file(dir / "no" / "such" / "KERVANO.DAT"); });
  EXPECT_EQ(error.number(), RunTimeError::kPathFileAccessError);
  EXPECT_NE(std::string(error.what()).find("KERVANO.DAT"), std::string::npos);
  EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos);
}

TEST(TextOutputFileTest, AReadOnlyDirectoryIsPermissionDenied) {
  // Permissions do not bind the superuser, but sysfs refuses new files to everyone.
  constexpr long kSysfsMagic = 0x62656572;
  struct statfs sys {};
  bool root = ::geteuid() == 0;
  if (root && (::statfs("/sys", &sys) != 0 || static_cast<long>(sys.f_type) != kSysfsMagic)) {
    GTEST_SKIP() << "running as root without sysfs: no directory refuses a new file";
  }
  auto dir = root ? fs::path("/sys") : testing::FreshTempDir();
  if (!root) fs::permissions(dir, fs::perms(0555));
  auto error = ErrorOf([&] { TextOutputFile file(dir / "KERVANO.DAT"); });
  if (!root) fs::permissions(dir, fs::perms(0755));
  EXPECT_EQ(error.number(), RunTimeError::kPermissionDenied);
  EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos);
  EXPECT_NE(std::string(error.what()).find("KERVANO.DAT"), std::string::npos);
}

TEST(TextOutputFileTest, AReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "KERVANO.DAT") << "kept";
  fs::permissions(dir / "KERVANO.DAT", fs::perms(0444));
  auto error = ErrorOf([&] { TextOutputFile file(dir / "KERVANO.DAT"); });
  EXPECT_EQ(error.number(), RunTimeError::kPermissionDenied);
  EXPECT_EQ(Contents(dir / "KERVANO.DAT"), "kept");
  EXPECT_EQ(Entries(dir), 1);
}

TEST(TextOutputFileTest, APipeIsWrittenInPlace) {
  auto dir = testing::FreshTempDir();
  auto fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader must hold the pipe open, or opening it for writing would wait.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    TextOutputFile file(fifo);
    file.WriteLine("through the pipe");
    file.Close();
  }
  char buffer[64] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 18);
  EXPECT_EQ(std::string(buffer, 18), "through the pipe\r\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(TextOutputFileTest, AFatalSignalMidwayRemovesTheTemporaryAndKeepsTheEarlierFile) {
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "KERVANO.DAT") << "old";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TextOutputFile file(dir / "KERVANO.DAT");
    file.WriteLine("half a run");
    ::raise(SIGTERM);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);  // died of the signal
  EXPECT_EQ(Contents(dir / "KERVANO.DAT"), "old");
  EXPECT_EQ(Entries(dir), 1);
}

}  // namespace
}  // namespace dipole::platform
