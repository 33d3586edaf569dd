// The screens around the sweep: title key wait, menu, ground entry, end screen.
#pragma once

#include <cstdint>

#include "driver/run_parameters.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace dipole::driver {

// Writes "Any key ..." and a line end at (row, column), drops one waiting key press, then
// waits until a key press is waiting and leaves it untaken.
void WaitAnyKey(platform::Console& console, platform::Keyboard& keyboard, int16_t row,
                int16_t column);

// Rows 10, 12 and 18 of the title screen, then the key wait at row 23, column 60; the key
// that passes it is taken and the screen cleared.
void ShowTitleScreen(platform::Machine& machine);

// The menu, shown again (after one beep) until the first number rounds to 1..5.
SweepKind ChooseSweep(platform::Machine& machine);

// Conductivity, dielectric constant and, for kinds 1 to 4, the height, accepted as typed;
// only a number that is not finite is refused (one beep, the screen again).
void EnterGroundParameters(platform::Machine& machine, SweepKind kind, RunParameters& parameters);

// Back on the text screen: the file name, then a fresh key press (the one that closed the
// graph is dropped first) is waited for and left untaken.
void ShowEndScreen(platform::Machine& machine);

}  // namespace dipole::driver
