#include "app/data_dirs.h"

#include <system_error>

namespace dipole::app {

std::vector<std::filesystem::path> DefaultDataDirectories() {
  std::vector<std::filesystem::path> dirs;
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  dirs.push_back(error ? std::filesystem::path(".") : cwd);
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) dirs.push_back(exe.parent_path());
  dirs.emplace_back(DIPOLE_INSTALL_DATADIR);
  return dirs;
}

}  // namespace dipole::app
