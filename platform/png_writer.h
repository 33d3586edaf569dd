#pragma once

#include <filesystem>

#include "platform/framebuffer.h"

namespace dipole::platform {

// One image pixel per screen pixel, white on black, 8-bit greyscale. Written by the safe
// writer (platform/safe_output.h); failure: RunTimeError naming path.
void WritePng(const Framebuffer& pixels, const std::filesystem::path& path);

}  // namespace dipole::platform
