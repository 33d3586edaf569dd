// The machine of the command-line faces: the in-memory screen and an endless supply of key
// presses, so no wait ever blocks; the data files found in the usual places.
#pragma once

#include "platform/memory_machine.h"

namespace dipole::app {

class BatchMachine : public platform::MemoryMachine {
 public:
  BatchMachine();
};

}  // namespace dipole::app
