#include "support/paths.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace dipole::testing {

std::filesystem::path SourceDir() {
  return DIPOLE_SOURCE_DIR;
}
std::filesystem::path DataDir() {
  return SourceDir() / "data";
}
std::filesystem::path FixtureDir() {
  return SourceDir() / "tests" / "fixtures";
}
std::filesystem::path Executable() {
  return DIPOLE_EXECUTABLE;
}
std::filesystem::path GaussTool() {
  return DIPOLE_GAUSS_TOOL;
}

namespace {

// This process's directory of temporaries, removed when the process ends normally. A child
// forked by a test that exits through exit() must not remove its parent's directory, so only
// the process that made it removes it.
struct TempRoot {
  TempRoot()
      : owner(::getpid()),
        path(std::filesystem::path(DIPOLE_BINARY_DIR) / "test-tmp" / std::to_string(owner)) {
    std::filesystem::remove_all(path);
  }
  ~TempRoot() {
    if (::getpid() != owner) return;
    // A test may have left a directory it made read-only: open them all up first.
    std::error_code ignored;
    const auto open = [&ignored](const std::filesystem::path& dir) {
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    };
    open(path);
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) open(it->path());
    }
    ignored.clear();
    std::filesystem::remove_all(path, ignored);
  }
  pid_t owner;
  std::filesystem::path path;
};

}  // namespace

std::filesystem::path FreshTempDir() {
  static TempRoot root;
  static std::atomic<int> counter{0};
  auto dir = root.path / std::to_string(counter++);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace dipole::testing
