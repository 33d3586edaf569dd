// The safe write: a regular file is replaced only by a complete, synced copy. A temporary
// beside the target takes the lines and is renamed over the target by Close(); a fatal
// signal or an abandoned write removes the temporary and keeps the earlier file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fatal_signals.h"
#include "platform/link_target.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, const char* doing, int error) {
  int number = RunTimeError::kPathFileAccessError;
  if (error == ENOSPC || error == EDQUOT) number = RunTimeError::kDiskFull;
  if (error == EACCES || error == EPERM || error == EROFS) number = RunTimeError::kPermissionDenied;
  throw RunTimeError(number, path.string() + ": " + doing + ": " + std::strerror(error));
}

// Makes the rename itself durable; best effort, the data are already synced.
void SyncDirectory(const fs::path& target) {
  fs::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TextOutputFile::TextOutputFile(fs::path path) : path_(std::move(path)) {
  target_ = FinalLinkTarget(path_);
  struct stat info {};
  bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: written in place, never replaced or removed.
    int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Fail(path_, "cannot open", errno);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      int error = errno;
      ::close(fd);
      Fail(path_, "cannot open", error);
    }
    return;
  }

  // Renaming would replace a file that its owner made read-only; refuse as opening would.
  if (exists && ::access(target_.c_str(), W_OK) != 0) Fail(path_, "cannot open", errno);

  fs::path directory = target_.parent_path();
  if (directory.empty()) directory = ".";
  std::string name = ".";
  name += target_.filename().string();
  name += ".XXXXXX";
  std::string pattern = (directory / name).string();
  InstallFatalSignalHandlers();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) Fail(path_, "cannot create a file in its directory", errno);
  temporary_ = pattern;
  RegisterTemporary(temporary_.c_str());
  // mkstemp makes the file private; the result gets the mode the target had (or would get).
  mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();
  if (::fchmod(fd, mode) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr) {
    int error = errno;
    ::close(fd);
    ::unlink(temporary_.c_str());
    UnregisterTemporary(temporary_.c_str());
    temporary_.clear();
    Fail(path_, "cannot create a file in its directory", error);
  }
}

TextOutputFile::~TextOutputFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    UnregisterTemporary(temporary_.c_str());
  }
}

void TextOutputFile::WriteLine(const std::string& text) {
  if (file_ == nullptr) Fail(path_, "cannot write", EBADF);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Fail(path_, "cannot write", errno);
  }
}

void TextOutputFile::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  // Each step is checked: a full disk often shows only at the flush or the close.
  int error = 0;
  const char* doing = "cannot write";
  if (std::fflush(file) != 0) {
    error = errno;
  } else if (!temporary_.empty() && ::fsync(fileno(file)) != 0) {
    error = errno;
  }
  if (std::fclose(file) != 0 && error == 0) {
    error = errno;
    doing = "cannot close";
  }
  if (error == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
    doing = "cannot replace";
  }
  if (!temporary_.empty()) {
    if (error != 0) ::unlink(temporary_.c_str());
    UnregisterTemporary(temporary_.c_str());
    temporary_.clear();
    if (error == 0) SyncDirectory(target_);
  }
  if (error != 0) Fail(path_, doing, error);
}

}  // namespace dipole::platform
