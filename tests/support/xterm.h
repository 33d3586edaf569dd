// xterm as a VT340 (sixel graphics) on a test's X display, running a shell script; killed
// with the object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace dipole::testing {

class Xterm {
 public:
  Xterm() = default;
  ~Xterm();
  Xterm(const Xterm&) = delete;
  Xterm& operator=(const Xterm&) = delete;

  // 120x40 cells of the 6x13 "fixed" font, white on black, titled kTitle; `log` receives
  // every byte the program wrote to the terminal.
  bool Start(const std::string& display, const std::filesystem::path& script,
             const std::filesystem::path& log);
  static constexpr const char* kTitle = "dipole-vt340";

 private:
  pid_t pid_ = -1;
};

}  // namespace dipole::testing
