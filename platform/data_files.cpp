#include "platform/data_files.h"

#include <string>
#include <system_error>

#include "platform/runtime_error.h"

namespace dipole::platform {

std::filesystem::path LocateDataFile(const Machine& machine, std::string_view name) {
  std::string tried;
  for (const auto& directory : machine.dataDirectories) {
    auto candidate = directory / std::filesystem::path(name);
    std::error_code error;
    // A directory of that name is not the file; keep looking.
    if (std::filesystem::exists(candidate, error) &&
        !std::filesystem::is_directory(candidate, error)) {
      return candidate;
    }
    if (!tried.empty()) tried += ", ";
    tried += directory.string();
  }
  std::string message = std::string(name) + " not found; looked in: ";
  message += tried.empty() ? std::string("(no data directories)") : tried;
  throw RunTimeError(RunTimeError::kFileNotFound, message);
}

}  // namespace dipole::platform
