/*
 * Switches the process's terminal between its saved modes and raw, full-screen use, and turns
 * resize and continue signals into redraw requests. Entering and leaving share file-level state
 * with the signal handlers: rawActive and screenActive record what has been taken and so must be
 * given back. Handlers set redrawDue and write a byte to a pipe; Drain later empties the pipe and
 * clears the flag in ordinary code.
 */
#include "platform/terminal/tty_state.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/fatal_signals.h"

namespace dipole::platform::terminal {

namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[?25h\x1b[?1049l";

struct termios savedModes;
struct termios rawModes;
int inputFd = -1;
int outputFd = -1;
volatile std::sig_atomic_t rawActive = 0;
volatile std::sig_atomic_t screenActive = 0;
volatile std::sig_atomic_t redrawDue = 0;
int wakePipe[2] = {-1, -1};

void WriteRaw(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  // Set before the byte is written, so whoever the pipe wakes finds the flag. A full pipe drops
  // the byte, but its unread bytes keep it readable.
  redrawDue = 1;
  if (wakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &byte, 1);
  }
}

// Async-signal-safe: tcsetattr and write only.
void LeaveNow() noexcept {
  int savedErrno = errno;
  if (rawActive) {
    ::tcsetattr(inputFd, TCSANOW, &savedModes);
    rawActive = 0;
  }
  if (screenActive) {
    WriteRaw(outputFd, kLeaveScreen, sizeof kLeaveScreen - 1);
    screenActive = 0;
  }
  errno = savedErrno;
}

void EnterNow(bool raw, bool screen) noexcept {
  // rawActive is set only if tcsetattr succeeds, so LeaveNow does not restore modes that were
  // never changed.
  if (raw && !rawActive && ::tcsetattr(inputFd, TCSANOW, &rawModes) == 0) rawActive = 1;
  if (screen && !screenActive) {
    WriteRaw(outputFd, kEnterScreen, sizeof kEnterScreen - 1);
    screenActive = 1;
  }
}

extern "C" void OnResize(int) {
  int savedErrno = errno;
  Wake();
  errno = savedErrno;
}

extern "C" void OnContinue(int) {
  int savedErrno = errno;
  Wake();
  errno = savedErrno;
}

// Ctrl-Z: give the terminal back for the stop, take it again when continued.
extern "C" void OnStop(int signal) {
  int savedErrno = errno;
  // Copied first because LeaveNow clears both flags, and EnterNow must retake only what was held.
  bool raw = rawActive;
  bool screen = screenActive;
  LeaveNow();
  // The default action is what stops the process. The signal is blocked while its own handler
  // runs, so it must also be unblocked for raise to act here.
  std::signal(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);  // stops here until SIGCONT
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  again.sa_flags = SA_RESTART;
  ::sigaction(signal, &again, nullptr);
  EnterNow(raw, screen);
  Wake();
  errno = savedErrno;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Without a pipe, both ends stay -1: Wake and Drain skip it and redrawDue alone carries the
  // request.
  if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  SetTerminalRestoreHook(LeaveNow);
  InstallFatalSignalHandlers();  // they call LeaveNow, then die of the signal
  std::atexit([] { LeaveNow(); });
  Handle(SIGWINCH, OnResize);
  Handle(SIGCONT, OnContinue);
  struct sigaction old {};
  // A SIGTSTP that is already ignored stays ignored.
  if (::sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
    Handle(SIGTSTP, OnStop);
  }
}

}  // namespace

TtyState::TtyState(int input, int output) : inputFd_(input), outputFd_(output) {
  Enter();
}

TtyState::~TtyState() {
  Leave();
}

void TtyState::Enter() {
  // A second entry must stop here: tcgetattr would read the raw modes and overwrite the saved
  // ones.
  if (rawActive || screenActive) return;
  InstallOnce();
  inputFd = inputFd_;
  outputFd = outputFd_;
  bool raw = ::isatty(inputFd_) && ::tcgetattr(inputFd_, &savedModes) == 0;
  if (raw) {
    rawModes = savedModes;
    rawModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    rawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    rawModes.c_lflag |= ISIG;
    // A read waits for at least one byte, with no timeout.
    rawModes.c_cc[VMIN] = 1;
    rawModes.c_cc[VTIME] = 0;
  }
  EnterNow(raw, ::isatty(outputFd_) != 0);
}

void TtyState::Leave() {
  LeaveNow();
}

bool TtyState::raw() const {
  return rawActive;
}
bool TtyState::fullScreen() const {
  return screenActive;
}

int TtyState::WakeFd() {
  return wakePipe[0];
}

bool TtyState::RedrawDue() {
  return redrawDue != 0;
}

bool TtyState::Drain() {
  char buffer[64];
  if (wakePipe[0] >= 0) {
    while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
  }
  bool due = redrawDue;
  redrawDue = 0;
  return due;
}

}  // namespace dipole::platform::terminal
