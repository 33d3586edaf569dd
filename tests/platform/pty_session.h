// Runs a piece of code in a child process whose terminal is a fresh pseudo-terminal, and
// lets the test type into it, watch what it draws and see how it ended. Every wait is
// bounded, and a child still running at the end is killed.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>

#include "vt_screen.h"

namespace dipole::testing {

struct ChildEnd {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;         // the signal it died of, 0 when it exited
  double cpuSeconds = 0;  // user + system time
};

class PtySession {
 public:
  // `body` runs in the child; its result becomes the exit code. rows x columns is the
  // terminal's size.
  PtySession(std::function<int()> body, int rows = 25, int columns = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Type(std::string_view bytes);
  // Reads what the child draws until `done` holds (true) or the time is up (false).
  bool ReadUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5));
  // `text` has been sent (a marker) / is on the emulated screen (what the user sees).
  bool ReadUntilText(std::string_view text) {
    return ReadUntil([&] { return output_.find(text) != std::string::npos; });
  }
  bool ReadUntilShown(std::string_view text) {
    return ReadUntil([&] { return screen_.Contains(text); });
  }
  void ReadFor(std::chrono::milliseconds time);
  void Resize(int rows, int columns);
  void Signal(int signal);
  // Waits (bounded) for the child to end, reading its last output meanwhile.
  ChildEnd Wait(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // The terminal's modes as the child's terminal has them now.
  struct termios Modes() const;

  const std::string& output() const { return output_; }
  VtScreen& screen() { return screen_; }
  pid_t pid() const { return pid_; }

 private:
  void ReadSome(int timeoutMs);
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
  VtScreen screen_;
};

}  // namespace dipole::testing
