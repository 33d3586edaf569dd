#pragma once

#include "platform/real.h"

namespace dipole::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Real SecondsSinceMidnight() = 0;  // any steady source of elapsed seconds
  virtual void Sleep(Real seconds) = 0;     // the fake clock only advances
};

}  // namespace dipole::platform
