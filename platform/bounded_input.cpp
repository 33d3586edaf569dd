#include "platform/bounded_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime_error.h"

namespace dipole::platform {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(int number, const fs::path& path, const std::string& what) {
  throw RunTimeError(number,
                     (path == "-" ? std::string("standard input") : path.string()) + ": " + what);
}

[[noreturn]] void FailOpen(const fs::path& path, int error) {
  Fail(error == ENOENT ? RunTimeError::kFileNotFound : RunTimeError::kPathFileAccessError, path,
       std::string("cannot open: ") + std::strerror(error));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Our own descriptor of the input: the standard input is reopened through /proc where it
// is a pipe or a terminal, so O_NONBLOCK stays off the description the shell shares.
int OpenInput(const fs::path& path) {
  if (path == "-") {
    struct stat info {};
    if (::fstat(0, &info) != 0) FailOpen(path, errno);
    if (!S_ISREG(info.st_mode)) {
      int fd = ::open("/proc/self/fd/0", O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
      if (fd >= 0) return fd;
    }
    int fd = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) FailOpen(path, errno);
    return fd;
  }
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) FailOpen(path, errno);
  return fd;
}

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

std::string Seconds(std::chrono::milliseconds wait) {
  return wait.count() % 1000 == 0 ? std::to_string(wait.count() / 1000) + " s"
                                  : std::to_string(wait.count()) + " ms";
}

}  // namespace

bool IsRegularInput(const fs::path& path) {
  struct stat info {};
  if (path == "-") return ::fstat(0, &info) == 0 && S_ISREG(info.st_mode);
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWholeInput(const fs::path& path, const InputLimits& limits) {
  Descriptor fd(OpenInput(path));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) FailOpen(path, errno);
  if (S_ISDIR(info.st_mode)) FailOpen(path, EISDIR);
  const bool regular = S_ISREG(info.st_mode);
  const Clock::time_point deadline = Clock::now() + limits.wait;
  std::string bytes;
  std::size_t lines = 0;
  char buffer[65536];
  for (;;) {
    if (!regular) {
      // A FIFO that never had a writer polls as not ready (not as hung up) until one comes.
      pollfd ready{fd.get(), POLLIN, 0};
      int polled = ::poll(&ready, 1, MillisecondsLeft(deadline));
      if (polled < 0 && errno == EINTR) continue;
      if (polled < 0) Fail(RunTimeError::kDeviceIoError, path, std::strerror(errno));
      if (polled == 0) {
        Fail(RunTimeError::kDeviceIoError, path,
             "the input did not end within " + Seconds(limits.wait) + "; not waiting longer");
      }
    }
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) {
      Fail(RunTimeError::kDeviceIoError, path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (got == 0) break;
    const auto n = static_cast<std::size_t>(got);
    // A regular file too: a sparse file of many gigabytes would fill the memory.
    if (bytes.size() + n > limits.maxBytes) {
      Fail(RunTimeError::kDeviceIoError, path,
           "longer than " + std::to_string(limits.maxBytes) + " bytes; not read further");
    }
    if (!regular) {
      lines += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
      if (lines > limits.maxLines) {
        Fail(RunTimeError::kDeviceIoError, path,
             "more than " + std::to_string(limits.maxLines) + " lines; not read further");
      }
    }
    bytes.append(buffer, n);
  }
  return bytes;
}

}  // namespace dipole::platform
