// Where the bytes of a path really land, decided before anything is written: an open stream
// of this process (written through its descriptor, never renamed over) or a file to create or
// replace, named by its directory and its final name after every symbolic link is followed.
// The same answer tells whether two paths name one file, also when neither exists yet.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dipole::platform {

struct OutputTarget {
  // A descriptor of this process the path names: "-" (the standard output; the standard
  // input for an input), /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N or a link to
  // one of them. -1: a path in the file system.
  int streamFd = -1;
  // The end of the chain of links (may not exist yet); empty for a stream.
  std::filesystem::path final;
  bool exists = false;   // `final` exists (for a stream: the descriptor is open)
  bool regular = false;  // a regular file (for a stream: what the descriptor holds)
  bool pipe = false;     // a pipe, FIFO or socket: two writers' bytes would interleave
  dev_t device = 0;      // of the object, when it exists
  ino_t inode = 0;
  bool directoryKnown = false;  // the directory of `final` exists
  dev_t directoryDevice = 0;
  ino_t directoryInode = 0;
};

// `path` as an output ("-" is the standard output) or as an input ("-" is the standard
// input). A link that cannot be read or a loop of links: RunTimeError naming `path`.
OutputTarget ResolveOutputTarget(const std::filesystem::path& path);
OutputTarget ResolveInputTarget(const std::filesystem::path& path);

// True when writing one would change the other: the same existing object (device and
// inode), or the same name in the same directory (device and inode of the directory) for a
// file that does not exist yet. Devices, pipes and terminals may be shared: /dev/null can
// take two outputs.
bool SameFile(const OutputTarget& a, const OutputTarget& b);

struct NamedPath {
  std::string label;  // how the user gave it, e.g. "--csv" or "the rule file"
  std::filesystem::path path;
  // An input the program looks for by name, which need not exist yet (the rule file in each
  // data directory): an output there would be read in its place by later runs.
  bool lookedFor = false;
};

// The first clash among the outputs, or between an output and an input, as a message such
// as "--data and --csv name the same file (n.dat)"; nullopt when every output is its own
// file. Called by a command with all it will write and all it will read, before it writes.
std::optional<std::string> FirstSharedFile(const std::vector<NamedPath>& outputs,
                                           const std::vector<NamedPath>& inputs);

}  // namespace dipole::platform
