// What every command checks before it computes or writes anything: that no output names
// another output or a file the run reads (the results file, the rule file, the display
// configuration, and the names the program looks for in its data directories), and that each
// output can be written where it points.
#pragma once

#include <vector>

#include "platform/data_files.h"
#include "platform/output_target.h"

namespace dipole::app {

// The files the program finds by name in its data directories (the rule file, the display
// configuration), in every one of them, whether they exist or not: an output there would
// replace the one in use, or be found in front of it by every later run (the dialogue,
// --model classic, plot), even by a run that does not read it itself.
std::vector<platform::NamedPath> ProgramDataFiles(const platform::DataDirectories& directories);

// The rule file the classic model will read, found now (a missing one stops the run before
// any output), as an input no output may land on.
platform::NamedPath RuleFileInput(const platform::DataDirectories& directories);

// Two outputs on one file, or an output on an input: UsageError (exit 2) naming both. An
// output that cannot be written (a directory, a read-only file, a missing directory, a file
// whose owner could not be kept): the writer's RunTimeError (exit 1), now rather than after
// the run.
// `directories` adds ProgramDataFiles after `inputs`.
void CheckOutputsBeforeTheRun(const std::vector<platform::NamedPath>& outputs,
                              std::vector<platform::NamedPath> inputs,
                              const platform::DataDirectories& directories);

}  // namespace dipole::app
