// The real clock: a steady count of seconds (never set back, so the time estimate cannot
// go negative across midnight or a clock change) and a real sleep.
#pragma once

#include "platform/clock.h"

namespace dipole::platform::terminal {

class SteadyClock : public Clock {
 public:
  Real SecondsSinceMidnight() override;
  void Sleep(Real seconds) override;
};

}  // namespace dipole::platform::terminal
