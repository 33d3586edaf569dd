// The framebuffer as an 8-bit greyscale PNG. libpng's simplified API encodes into memory,
// so no setjmp is needed and every byte that reaches the disk goes through checked writes.
#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/link_target.h"
#include "platform/runtime_error.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(int number, const fs::path& path, const std::string& what) {
  throw RunTimeError(number, path.string() + ": " + what);
}

[[noreturn]] void FailErrno(const fs::path& path, const char* action, int error) {
  int number = RunTimeError::kDeviceIoError;
  if (error == ENOSPC || error == EDQUOT) number = RunTimeError::kDiskFull;
  if (error == EACCES || error == EPERM || error == EROFS) number = RunTimeError::kPermissionDenied;
  if (error == ENOENT || error == ENOTDIR || error == EISDIR) {
    number = RunTimeError::kPathFileAccessError;
  }
  Fail(number, path, std::string(action) + ": " + std::strerror(error));
}

std::vector<unsigned char> EncodePng(const Framebuffer& pixels, const fs::path& path) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    Fail(RunTimeError::kIllegalFunctionCall, path, "no graphics screen to write");
  }
  std::vector<unsigned char> grey(pixels.Data().size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = pixels.Data()[i] != 0 ? 255 : 0;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width());
  image.height = static_cast<png_uint_32>(pixels.height());
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // The first call measures, the second encodes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, grey.data(), 0, nullptr)) {
    Fail(RunTimeError::kDeviceIoError, path, std::string("PNG encoding: ") + image.message);
  }
  std::vector<unsigned char> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, grey.data(), 0, nullptr)) {
    Fail(RunTimeError::kDeviceIoError, path, std::string("PNG encoding: ") + image.message);
  }
  encoded.resize(size);
  return encoded;
}

void WriteAll(int fd, const std::vector<unsigned char>& bytes, const fs::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailErrno(path, "write", errno);
    done += static_cast<std::size_t>(n);
  }
}

// Writes straight into a device, a pipe or the like, which cannot be replaced by a rename.
void WriteDirectly(const std::vector<unsigned char>& bytes, const fs::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) FailErrno(path, "open", errno);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) FailErrno(path, "close", errno);
}

// Writes a temporary file beside the target and renames it over the target, so a failure
// leaves any earlier file whole and no temporary behind.
void WriteReplacing(const std::vector<unsigned char>& bytes, const fs::path& path,
                    const fs::path& target) {
  std::string pattern = target.string() + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) FailErrno(path, "create", errno);
  fs::path temporary = pattern;
  try {
    // mkstemp makes the file private; give it the mode a plain create would, or keep the
    // mode of the file it replaces.
    struct stat existing;
    mode_t mode = 0;
    if (::stat(target.c_str(), &existing) == 0) {
      mode = existing.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) FailErrno(path, "chmod", errno);
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0 && errno != EINVAL) FailErrno(path, "sync", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) FailErrno(path, "close", errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) FailErrno(path, "rename", errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace

void WritePng(const Framebuffer& pixels, const fs::path& path) {
  std::vector<unsigned char> bytes = EncodePng(pixels, path);
  std::error_code error;
  fs::file_status status = fs::status(path, error);  // follows a symbolic link
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (fs::is_directory(status)) Fail(RunTimeError::kPathFileAccessError, path, "is a directory");
    WriteDirectly(bytes, path);
    return;
  }
  // A symbolic link stays a link, also a dangling one: its target is what gets written.
  WriteReplacing(bytes, path, FinalLinkTarget(path));
}

}  // namespace dipole::platform
