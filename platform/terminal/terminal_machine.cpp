/*
 * Builds the machine from its sibling members; machine_ is declared last, so they are constructed
 * before it.
 */
#include "platform/terminal/terminal_machine.h"

namespace dipole::platform::terminal {

TerminalMachine::TerminalMachine(TerminalOptions options)
    : terminal_(std::move(options)), machine_{terminal_, terminal_, clock_,
                                              graphics_, memory_,   {}} {}

}  // namespace dipole::platform::terminal
