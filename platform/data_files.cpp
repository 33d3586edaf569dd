/*
 * Searches an ordered list of directories for a name and returns the first match that is not a
 * directory, with the stat fields that identify it. The result is a snapshot: no file is opened or
 * held.
 */
#include "platform/data_files.h"

#include <sys/stat.h>

#include <string>

#include "platform/runtime_error.h"

namespace dipole::platform {

FoundDataFile FindDataFile(const DataDirectories& directories, std::string_view name) {
  std::string tried;
  for (const auto& directory : directories) {
    // An absolute name replaces the directory here, so each pass would try that same path.
    auto candidate = directory / std::filesystem::path(name);
    struct stat info {};
    // Follows a symbolic link; a directory of that name is not the file, keep looking.
    if (::stat(candidate.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      FoundDataFile found;
      found.path = std::move(candidate);
      found.device = static_cast<uint64_t>(info.st_dev);
      found.inode = static_cast<uint64_t>(info.st_ino);
      found.size = static_cast<int64_t>(info.st_size);
      // Seconds widen to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
      found.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
      found.changedNs = int64_t{info.st_ctim.tv_sec} * 1000000000 + info.st_ctim.tv_nsec;
      return found;
    }
    if (!tried.empty()) tried += ", ";
    tried += directory.string();
  }
  std::string message = std::string(name) + " not found; looked in: ";
  message += tried.empty() ? std::string("(no data directories)") : tried;
  throw RunTimeError(RunTimeError::kFileNotFound, message);
}

std::filesystem::path LocateDataFile(const DataDirectories& directories, std::string_view name) {
  return FindDataFile(directories, name).path;
}

}  // namespace dipole::platform
