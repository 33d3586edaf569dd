#include "app/data_dirs.h"

#include <algorithm>
#include <system_error>

namespace dipole::app {

std::vector<std::filesystem::path> DefaultDataDirectories() {
  std::vector<std::filesystem::path> dirs;
  auto add = [&dirs](const std::filesystem::path& dir) {
    const std::filesystem::path normal = dir.lexically_normal();
    if (std::find(dirs.begin(), dirs.end(), normal) == dirs.end()) dirs.push_back(normal);
  };
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  add(error ? std::filesystem::path(".") : cwd);
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    add(exe.parent_path());
    // The installed data directory as seen from the installed executable, which stays
    // right when the tree was installed under another prefix or moved.
    add(exe.parent_path() / DIPOLE_DATADIR_FROM_BINDIR);
  }
  add(DIPOLE_INSTALL_DATADIR);
  return dirs;
}

}  // namespace dipole::app
