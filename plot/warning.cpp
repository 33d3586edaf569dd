#include "plot/warning.h"

namespace dipole::plot {

PlotOutcome ShowPlotWarning(platform::Machine& machine, const std::string& message,
                            bool interactive) {
  if (interactive) {
    machine.console.ClearScreen();
    machine.console.Beep();
    machine.console.MoveCursor(10, 20);
    machine.console.WriteText(message);
    machine.console.MoveCursor(12, 20);
    machine.console.WriteText("          Any key ...");
    machine.keyboard.WaitForKey();  // the key stays waiting; the caller ends the run
  }
  return PlotOutcome{false, message};
}

}  // namespace dipole::plot
