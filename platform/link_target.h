// Where a write to a path really lands: a symbolic link is written through, so the file to
// create or replace is the end of its chain of links.
#pragma once

#include <filesystem>

namespace dipole::platform {

// `path` itself when it is not a symbolic link; otherwise the end of its chain of links,
// which may not exist yet (a dangling link creates its target). A link that cannot be read,
// or a chain of more than 40 links (a loop), is a RunTimeError naming `path`.
std::filesystem::path FinalLinkTarget(const std::filesystem::path& path);

}  // namespace dipole::platform
