#include "support/paths.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace dipole::testing {

std::filesystem::path SourceDir() { return DIPOLE_SOURCE_DIR; }
std::filesystem::path DataDir() { return SourceDir() / "data"; }
std::filesystem::path FixtureDir() { return SourceDir() / "tests" / "fixtures"; }
std::filesystem::path Executable() { return DIPOLE_EXECUTABLE; }
std::filesystem::path GaussTool() { return DIPOLE_GAUSS_TOOL; }

std::filesystem::path FreshTempDir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::path(DIPOLE_BINARY_DIR) / "test-tmp" /
             (std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace dipole::testing
