/*
 * Forks a child onto its own pseudo-terminal and drives it from the master side. What the child
 * draws comes in through ReadSome alone, which keeps the raw bytes and feeds the same bytes to the
 * emulated screen. ReadUntil, ReadFor and Wait call it in slices of at most 20 ms, checking their
 * own deadline between slices. Wait or else the destructor reaps the child, and ended_ tells the
 * destructor that the pid is no longer ours.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace dipole::testing {

// The emulated screen is never smaller than 25 x 80, though the child is told the true size: 10 x
// 100 gives a 10 x 100 terminal and a 25 x 100 screen.
PtySession::PtySession(std::function<int()> body, int rows, int columns)
    : screen_(rows > 25 ? rows : 25, columns > 80 ? columns : 80) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);  // the crash cases leave no core file behind
    int code = 120;
    try {
      code = body();
    } catch (...) {
      // An exception from body must not unwind into the forked copy of the test runner, so it
      // becomes exit code 121.
      code = 121;
    }
    ::_exit(code);  // never back into the test runner
  }
}

PtySession::~PtySession() {
  // kill with pid -1 would reach every process we may signal, and a reaped pid may belong to
  // someone else by now.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n <= 0) return;
    // A write may take only part: if 3 of 10 bytes go, the next turn offers the other 7.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::ReadSome(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) {
    // The child has gone (EIO): nothing more will come; do not spin on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs > 0 ? 5 : 0));
    return;
  }
  output_.append(buffer, static_cast<std::size_t>(n));
  screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
}

bool PtySession::ReadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so one that already holds succeeds even with a limit
  // of zero.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadSome(20);
  }
  return true;
}

void PtySession::ReadFor(std::chrono::milliseconds time) {
  auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) ReadSome(20);
}

void PtySession::Resize(int rows, int columns) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the child SIGWINCH
}

void PtySession::Signal(int signal) {
  ::kill(pid_, signal);
}

// When time runs out the result keeps its defaults (not exited, code -1, signal 0) and the child
// stays unreaped, so Wait can be called again.
ChildEnd PtySession::Wait(std::chrono::milliseconds limit) {
  ChildEnd result;
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    struct rusage usage {};
    pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      ended_ = true;
      result.exited = WIFEXITED(status);
      result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
      result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      result.cpuSeconds =
          static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
      // Output written just before the end may still lie in the terminal's buffer; this takes up
      // to 4096 bytes of it without waiting.
      ReadSome(0);
      return result;
    }
    if (std::chrono::steady_clock::now() >= end) return result;  // still running
    // Reading here also keeps a child that draws a lot from blocking on a full terminal buffer,
    // which would stop it from ever ending.
    ReadSome(20);
  }
}

struct termios PtySession::Modes() const {
  struct termios modes {};
  ::tcgetattr(master_, &modes);  // a pseudo-terminal's master reports the slave's modes
  return modes;
}

}  // namespace dipole::testing
