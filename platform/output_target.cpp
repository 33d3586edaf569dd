/*
 * Follows a path link by link until it reaches a descriptor of this process or a last name in the
 * file system, then records the device and inode of what stands there and of its directory. Two
 * results are compared by these identities first and by name only where nothing exists yet, so
 * different spellings of one file still match. The clash search resolves all outputs before it
 * compares them with each other, then takes the inputs one at a time against them. Nothing here
 * opens or creates a file, so the answer describes the moment of the call.
 */
#include "platform/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/runtime_error.h"

namespace dipole::platform {

namespace {

namespace fs = std::filesystem;

// With 40, forty links are followed; if the path reached is still a link, the walk ends with
// ELOOP, which also stops a loop.
constexpr int kMaxLinkDepth = 40;

[[noreturn]] void Fail(const fs::path& path, int error) {
  throw RunTimeError(RunTimeError::kPathFileAccessError,
                     path.string() + ": cannot follow the link: " + std::strerror(error));
}

bool SameDirectory(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor `at` names when it is an entry of this process's (or thread's) descriptor
// directory; /dev/fd and /proc/self are links to it, so the directory is compared by identity,
// whatever the spelling.
std::optional<int> DescriptorEntry(const fs::path& at) {
  const std::string name = at.filename().string();
  // Nine digits at most keep std::stoi within a 32-bit int: 999999999 fits, while ten digits could
  // overflow and throw.
  if (name.empty() || name.size() > 9 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  fs::path parent = at.parent_path();
  if (parent.empty()) parent = ".";
  struct stat directory {};
  if (::stat(parent.c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode)) return std::nullopt;
  for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    struct stat info {};
    // The number need not be an open descriptor; StreamTarget finds that out and leaves `exists`
    // false.
    if (::stat(own, &info) == 0 && SameDirectory(info, directory)) return std::stoi(name);
  }
  return std::nullopt;
}

OutputTarget StreamTarget(int fd) {
  OutputTarget target;
  target.streamFd = fd;
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    target.exists = true;
    target.regular = S_ISREG(info.st_mode);
    target.pipe = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    target.device = info.st_dev;
    target.inode = info.st_ino;
  }
  return target;
}

OutputTarget Resolve(const fs::path& path, int dashFd) {
  if (path == "-") return StreamTarget(dashFd);
  fs::path at = path;
  for (int depth = 0;; ++depth) {
    // Tested before the link is read, because the entries of /proc/self/fd are links themselves:
    // following one would lose the descriptor, and for a pipe would give a text such as pipe:[123]
    // that is no path.
    if (std::optional<int> fd = DescriptorEntry(at)) return StreamTarget(*fd);
    struct stat info {};
    // A name that does not exist ends the walk without an error, as an output may still have to be
    // created.
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    if (depth == kMaxLinkDepth) Fail(path, ELOOP);
    std::error_code error;
    fs::path next = fs::read_symlink(at, error);
    if (error) Fail(path, error.value());
    // A relative link counts from the directory that holds it: out/latest pointing to run1.dat
    // gives out/run1.dat.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  OutputTarget target;
  target.final = at;
  struct stat info {};
  if (::stat(at.c_str(), &info) == 0) {
    target.exists = true;
    target.regular = S_ISREG(info.st_mode);
    target.pipe = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    target.device = info.st_dev;
    target.inode = info.st_ino;
  }
  fs::path directory = at.parent_path();
  if (directory.empty()) directory = ".";
  struct stat directoryInfo {};
  if (::stat(directory.c_str(), &directoryInfo) == 0 && S_ISDIR(directoryInfo.st_mode)) {
    target.directoryKnown = true;
    target.directoryDevice = directoryInfo.st_dev;
    target.directoryInode = directoryInfo.st_ino;
  }
  return target;
}

std::string Shown(const fs::path& path) {
  return path == "-" ? std::string("the standard stream") : path.string();
}

}  // namespace

OutputTarget ResolveOutputTarget(const fs::path& path) {
  return Resolve(path, 1);
}

OutputTarget ResolveInputTarget(const fs::path& path) {
  return Resolve(path, 0);
}

bool SameFile(const OutputTarget& a, const OutputTarget& b) {
  if (a.exists && b.exists) {
    if (a.device != b.device || a.inode != b.inode) return false;
    // Two writes to one device (/dev/null, a terminal) lose nothing; into one file or one
    // pipe, the reader would get the two outputs run together.
    return a.regular || b.regular || a.pipe || b.pipe;
  }
  // An existing object cannot be the same as a missing one, and a stream has no final name to
  // compare.
  if (a.exists || b.exists || a.streamFd >= 0 || b.streamFd >= 0) return false;
  if (a.final.filename() != b.final.filename()) return false;
  if (a.directoryKnown && b.directoryKnown) {
    return a.directoryDevice == b.directoryDevice && a.directoryInode == b.directoryInode;
  }
  // A directory that does not exist: no file can be written there; compare the spelling.
  std::error_code error;
  // Made absolute and normalized, new/a.dat and new/x/../a.dat compare equal.
  return fs::absolute(a.final, error).lexically_normal() ==
         fs::absolute(b.final, error).lexically_normal();
}

std::optional<std::string> FirstSharedFile(const std::vector<NamedPath>& outputs,
                                           const std::vector<NamedPath>& inputs) {
  // A path that cannot be resolved is left to its writer or reader, which reports it.
  auto resolve = [](const NamedPath& named, bool output) -> std::optional<OutputTarget> {
    try {
      return output ? ResolveOutputTarget(named.path) : ResolveInputTarget(named.path);
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
  };
  // Runs parallel to `outputs`: an unresolved path keeps an empty place, so index i still finds
  // its label.
  std::vector<std::optional<OutputTarget>> written;
  for (const NamedPath& output : outputs) written.push_back(resolve(output, true));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!written[i]) continue;
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (written[j] && SameFile(*written[i], *written[j])) {
        return outputs[i].label + " and " + outputs[j].label + " name the same file (" +
               Shown(outputs[j].path) + ")";
      }
    }
  }
  for (const NamedPath& input : inputs) {
    const std::optional<OutputTarget> read = resolve(input, false);
    if (!read) continue;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (written[i] && SameFile(*written[i], *read)) {
        // A match with a missing input was made by name, so there is nothing to overwrite yet and
        // the message warns of later runs.
        if (input.lookedFor && !read->exists) {
          return outputs[i].label + " would be read as " + input.label + " by later runs (" +
                 Shown(input.path) + ")";
        }
        return outputs[i].label + " would overwrite " + input.label + " (" + Shown(input.path) +
               ")";
      }
    }
  }
  return std::nullopt;
}

}  // namespace dipole::platform
