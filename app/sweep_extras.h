// The sweep's outputs beyond the dialogue's: for kind 4 (against frequency) a Touchstone
// one-port, an SWR plot and a Smith chart; for kind 5 (against height) the takeoff angle and
// the peak gain as CSV columns.
#pragma once

#include <string>

#include "analysis/model_point.h"
#include "app/sweep_outputs.h"
#include "app/sweep_request.h"
#include "solver/gauss_rule.h"

namespace dipole::app {

// The kind 4 files the request names (--s1p, --swr-graph, --smith), from the swept points;
// `modelText` says in each what solved them.
SweepOutputs::FinalOutputs FrequencySweepOutputs(const SweepRequest& request,
                                                 const std::string& modelText);

// "takeoff (deg),peak gain (dBi)" after each row of a height sweep. The classic model's
// current does not depend on the height (its image changes the feed impedance only), so it
// is solved once; each row's far field takes that current at the row's height, with the
// input power its own impedance over the ground gives. The accurate engine's current does
// depend on it: each row's far field takes the current `accurate` solves at that height with
// `segments`. One of `rule` (classic) and `accurate` is given; both must outlive the sweep.
void AddPatternColumns(SweepOutputs& outputs, const SweepRequest& request,
                       const solver::GaussRule* rule, analysis::ModelSolver* accurate,
                       int segments);

}  // namespace dipole::app
