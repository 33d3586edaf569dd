#include "app/batch_machine.h"

#include "app/data_dirs.h"

namespace dipole::app {

BatchMachine::BatchMachine() {
  input.set_endless_keys(true);
  machine.dataDirectories = DefaultDataDirectories();
}

}  // namespace dipole::app
