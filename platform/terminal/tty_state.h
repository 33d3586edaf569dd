// The terminal's modes and the signals around them. There is one terminal per process,
// so this state is static: the signal handlers must reach it without locks or allocation.
//
// Entering saves the terminal's modes and sets raw input (no echo, no line editing, keys
// as they come; ISIG stays on so Ctrl-C raises SIGINT) and, on an output terminal, the
// alternate screen. Leaving puts back exactly what was saved. Both are safe to call
// twice. Leaving also runs at exit and from the fatal-signal handlers; Ctrl-Z leaves
// for the stop and enters again on continue.
#pragma once

namespace dipole::platform::terminal {

class TtyState {
 public:
  // inputFd gets raw mode when it is a terminal, outputFd the alternate screen when it is.
  TtyState(int inputFd, int outputFd);
  ~TtyState();
  TtyState(const TtyState&) = delete;
  TtyState& operator=(const TtyState&) = delete;

  void Enter();
  void Leave();

  bool raw() const;         // input is a terminal in raw mode
  bool fullScreen() const;  // output is a terminal showing the alternate screen

  // Readable when a resize or a continue after a stop asks for a redraw; Drain() empties
  // it and tells whether a redraw is due.
  static int WakeFd();
  static bool RedrawDue();  // without a system call, for every screen update
  static bool Drain();

 private:
  int inputFd_;
  int outputFd_;
};

}  // namespace dipole::platform::terminal
