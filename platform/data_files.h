#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace dipole::platform {

// A data file as found: its path and what the file system said of it at that moment, enough
// to tell a later lookup that the file is another one or has changed.
struct FoundDataFile {
  std::filesystem::path path;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // last write
  int64_t changedNs = 0;   // last status change (any write, rename, touch)

  bool SameFileAs(const FoundDataFile& other) const {
    return path == other.path && device == other.device && inode == other.inode &&
           size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
  }
};

using DataDirectories = std::vector<std::filesystem::path>;

// The first of `directories` that holds `name` (one stat per directory tried). None holds
// it: RunTimeError kFileNotFound whose message names the file and lists the places tried.
FoundDataFile FindDataFile(const DataDirectories& directories, std::string_view name);

// The path of FindDataFile.
std::filesystem::path LocateDataFile(const DataDirectories& directories, std::string_view name);

}  // namespace dipole::platform
