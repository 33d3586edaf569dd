#include "platform/fatal_signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace dipole::platform {

namespace {

constexpr int kSlots = 8;  // every output of one run at once, with room
constexpr std::size_t kPathBytes = 4096;

// Static storage: the handler may neither allocate nor lock.
char temporaryPaths[kSlots][kPathBytes];
volatile std::sig_atomic_t slotUsed[kSlots];
std::atomic<RestoreHook> restoreHook{nullptr};

// The terminal must come back on every way out, a crash included (an unexpected exception
// ends in SIGABRT).
constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS,  SIGFPE, SIGILL};

extern "C" void OnFatalSignal(int signal) {
  RunFatalCleanup();
  std::signal(signal, SIG_DFL);
  ::raise(signal);  // blocked while we run; delivered with the default action on return
}

}  // namespace

void SetTerminalRestoreHook(RestoreHook hook) noexcept {
  restoreHook.store(hook);
}

bool RegisterTemporary(const char* path) noexcept {
  std::size_t length = std::strlen(path);
  if (length >= kPathBytes) return false;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot]) continue;
    std::memcpy(temporaryPaths[slot], path, length + 1);
    slotUsed[slot] = 1;  // only now may the handler look at it
    return true;
  }
  return false;
}

void UnregisterTemporary(const char* path) noexcept {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot] && std::strcmp(temporaryPaths[slot], path) == 0) slotUsed[slot] = 0;
  }
}

void InstallFatalSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kFatalSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int other : kFatalSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
  std::atexit([] { RunFatalCleanup(); });  // exit() skips the destructors of live objects
}

void RunFatalCleanup() noexcept {
  if (RestoreHook hook = restoreHook.load()) hook();
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot]) {
      ::unlink(temporaryPaths[slot]);
      slotUsed[slot] = 0;
    }
  }
}

}  // namespace dipole::platform
