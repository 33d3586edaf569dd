#pragma once

#include <filesystem>
#include <string>

#include "platform/framebuffer.h"

namespace dipole::platform {

// One image pixel per screen pixel, white on black, 8-bit greyscale. Written by the safe
// writer (platform/safe_output.h); failure: RunTimeError naming path.
void WritePng(const Framebuffer& pixels, const std::filesystem::path& path);

// The same PNG as bytes, for an output written together with others; `path` names the
// file in an error.
std::string PngBytes(const Framebuffer& pixels, const std::filesystem::path& path);

}  // namespace dipole::platform
