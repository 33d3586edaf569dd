// Inputs that are not regular files (a pipe, a FIFO, a terminal, a device such as /dev/zero,
// "-" for the standard input) are read once, whole, into memory: with a bound on bytes and
// on lines, and a bounded wait, so that an input that never ends or never comes is an error
// and never a hang. A FIFO is opened without waiting for its writer.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace dipole::platform {

struct InputLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  std::size_t maxLines = 1 << 17;         // a results file has at most 32767 rows and six headers
  std::chrono::milliseconds wait{10000};  // for the whole input
};

// The bytes of `path` ("-": the standard input), whatever it is, up to `limits.maxBytes`;
// anything but a regular file also within the lines and the wait of `limits`. Errors: RunTimeError
// naming the path (kFileNotFound when missing, kPathFileAccessError when it cannot be opened or is
// a directory, kDeviceIoError when it exceeds a bound or does not come in time).
std::string ReadWholeInput(const std::filesystem::path& path, const InputLimits& limits = {});

// True when `path` names a regular file (after links), which may be read as often as asked.
bool IsRegularInput(const std::filesystem::path& path);

}  // namespace dipole::platform
