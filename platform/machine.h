// The dialogue's machine: console, keyboard, clock, graphics screen and memory meter, and
// where the data files are looked for. Only the driver and the interactive face use it; the
// computations take plain values.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/memory_meter.h"

namespace dipole::platform {

struct Machine {
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
  Graphics& graphics;
  MemoryMeter& memory;
  // Where "GAUSS32.DAT" and "HDWRE.CFG" are looked for, in order (see data_files.h).
  std::vector<std::filesystem::path> dataDirectories;
};

}  // namespace dipole::platform
