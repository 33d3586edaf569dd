// Everything the program's Parts reach of the machine, handed down from the top.
#pragma once

#include <filesystem>
#include <functional>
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
  // The free-memory line. The driver owns its text and sets this; the solver and the
  // plotter only call it. Empty means no line (batch use).
  std::function<void()> showFreeMemory;

  void ShowFreeMemory() const {
    if (showFreeMemory) showFreeMemory();
  }
};

}  // namespace dipole::platform
