// What every command checks before it computes or writes anything: that no output names
// another output or a file the run reads (the results file, the rule file, the display
// configuration), and that each output can be written where it points.
#pragma once

#include <vector>

#include "platform/output_target.h"

namespace dipole::app {

// Two outputs on one file, or an output on an input: UsageError (exit 2) naming both. An
// output that cannot be written (a directory, a read-only file, a missing directory, a file
// whose owner could not be kept): the writer's RunTimeError (exit 1), now rather than after
// the run.
void CheckOutputsBeforeTheRun(const std::vector<platform::NamedPath>& outputs,
                              const std::vector<platform::NamedPath>& inputs);

}  // namespace dipole::app
