// Key presses. Any key (including a whole arrow or function key sequence) is one press.
#pragma once

namespace dipole::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  virtual bool KeyWaiting() = 0;  // is a key press waiting? never takes it, never blocks
  virtual bool TakeKey() = 0;     // takes one waiting press if there is one; never blocks
  // Blocks (without spinning) until a key press is waiting; does not take it.
  // This is the "wait until KeyWaiting reports a key" of every screen.
  // Standard input closed: RunTimeError kInputPastEnd.
  virtual void WaitForKey() = 0;
};

}  // namespace dipole::platform
