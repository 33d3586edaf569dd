// The real face: the process's terminal as text screen and keyboard, the graphics screen
// shown by a GraphicsView, the steady clock and the memory meter. Construct one per run;
// it takes the terminal on construction and gives it back on destruction, at exit and on
// a fatal signal.
#pragma once

#include "platform/machine.h"
#include "platform/memory_meter.h"
#include "platform/terminal/steady_clock.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_graphics.h"

namespace dipole::platform::terminal {

class TerminalMachine {
 public:
  explicit TerminalMachine(TerminalOptions options = {});
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  // dataDirectories start empty: the caller sets them.
  platform::Machine& machine() { return machine_; }
  const Graphics& graphics() const { return graphics_; }
  // Gives the terminal back now, so an error report reaches the normal screen.
  void Restore() { terminal_.Restore(); }

 private:
  Terminal terminal_;
  TerminalGraphics graphics_{terminal_};
  SteadyClock clock_;
  MemoryMeter memory_;
  platform::Machine machine_;
};

}  // namespace dipole::platform::terminal
