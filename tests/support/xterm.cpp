#include "support/xterm.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace dipole::testing {

bool Xterm::Start(const std::string& display, const std::filesystem::path& script,
                  const std::filesystem::path& log) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("DISPLAY", display.c_str(), 1);
    // 120x40 cells of the 6x13 "fixed" font: 724 x 524 pixels, room for 640 x 480.
    ::execlp("xterm", "xterm", "-ti", "vt340", "-geometry", "120x40", "-fn", "fixed", "-bg",
             "black", "-fg", "white", "-T", kTitle, "-xrm", "XTerm*allowSendEvents: true", "-l",
             "-lf", log.c_str(), "-e", "sh", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid_ > 0;
}

Xterm::~Xterm() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

}  // namespace dipole::testing
