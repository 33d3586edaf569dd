/*
 * Walks a chain of symbolic links one step at a time, so that the end may be a path that does not
 * exist yet.
 */
#include "platform/link_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/runtime_error.h"

namespace dipole::platform {

namespace {

constexpr int kMaxLinkDepth = 40;

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
  throw RunTimeError(RunTimeError::kPathFileAccessError,
                     path.string() + ": cannot follow the link: " + std::strerror(error));
}

}  // namespace

std::filesystem::path FinalLinkTarget(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat info {};
    // A failed lstat also ends the walk, which is how a dangling link yields its missing target.
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::error_code error;
    std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) Fail(path, error.value());
    // A relative target counts from the link's own directory: /a/b pointing to c gives /a/c.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  Fail(path, ELOOP);
}

}  // namespace dipole::platform
