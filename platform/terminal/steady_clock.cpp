/*
 * Reads and sleeps by a monotonic clock with an arbitrary zero, so only differences between
 * readings mean anything.
 */
#include "platform/terminal/steady_clock.h"

#include <chrono>
#include <thread>

namespace dipole::platform::terminal {

Real SteadyClock::SecondsSinceMidnight() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<Real>(since).count();
}

void SteadyClock::Sleep(Real seconds) {
  // Negated so that NaN returns here too.
  if (!(seconds > 0)) return;
  std::this_thread::sleep_for(std::chrono::duration<Real>(seconds));
}

}  // namespace dipole::platform::terminal
