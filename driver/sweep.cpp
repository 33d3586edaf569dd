/*
 * Takes one session from the title screen to an exit code. RunProgram collects the kind and the
 * ground values, then RunSweep asks for the remaining numbers, computes the points and shows the
 * graph. One RunParameters object passes by reference through these stages, each filling in fields
 * for the later ones. The graph receives just the results path, so it has to follow the sweep that
 * writes and closes that file.
 */
#include "driver/sweep.h"

#include "driver/entry_checks.h"
#include "driver/exit_codes.h"
#include "driver/free_memory.h"
#include "driver/program_screens.h"
#include "driver/results_file.h"
#include "driver/sweep_kinds.h"
#include "driver/sweep_runner.h"
#include "driver/sweep_screen.h"
#include "platform/read_numbers.h"
#include "plot/graph.h"
#include "solver/gauss_rule.h"

namespace dipole::driver {

namespace {

// Entry screen of a kind until its numbers pass every check.
void TakeSweepEntry(platform::Machine& machine, SweepKind kind, RunParameters& parameters) {
  const SweepKindDescriptor& texts = DescriptorOf(kind);
  for (;;) {
    machine.console.ClearScreen();
    machine.console.MoveCursor(1, 1);
    machine.console.WriteText(texts.entryText);
    machine.console.MoveCursor(2, 1);
    AssignEntry(kind, platform::ReadNumbers(machine.console, texts.entryCount), parameters);
    // A failed check beeps and asks for the whole line again, so nothing is computed or written
    // before the numbers pass.
    if (!FirstFailedCheck(kind, parameters)) return;
    machine.console.Beep();
  }
}

}  // namespace

int RunSweep(platform::Machine& machine, SweepKind kind, RunParameters& parameters) {
  parameters.sweepKind = kind;
  TakeSweepEntry(machine, kind, parameters);
  const solver::GaussRule rule =
      solver::LoadGaussRule(machine.dataDirectories, solver::kGaussOrder);
  const std::filesystem::path resultsPath = parameters.resultsDirectory / kResultsFileName;
  SweepScreen screen(machine, resultsPath);
  ComputeSweep(rule, kind, parameters, screen);
  const plot::PlotOutcome outcome = ShowGraph(machine, resultsPath);
  return outcome.drawn ? kExitDone : kExitPlotWarning;
}

int RunProgram(platform::Machine& machine, const std::filesystem::path& resultsDirectory) {
  machine.graphics.SetScreenMode(0);
  machine.console.ClearScreen();
  ShowTitleScreen(machine);
  RunParameters parameters;
  parameters.resultsDirectory = resultsDirectory;
  parameters.sweepKind = ChooseSweep(machine);
  EnterGroundParameters(machine, parameters.sweepKind, parameters);
  const int code = RunSweep(machine, parameters.sweepKind, parameters);
  // A plot warning ends the program here, without the end screen.
  if (code != kExitDone) return code;
  ShowEndScreen(machine);
  return kExitDone;
}

}  // namespace dipole::driver
