// Runs the built program as a separate process in a directory of the test's choosing, with
// standard input from /dev/null and both outputs captured.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dipole::app::testing {

struct ProcessResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& directory,
                         const std::map<std::string, std::string>& extraEnvironment = {});

// The built dipole.
ProcessResult RunDipole(const std::vector<std::string>& args,
                        const std::filesystem::path& directory);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The names in a directory, sorted.
std::vector<std::string> Listing(const std::filesystem::path& directory);

}  // namespace dipole::app::testing
