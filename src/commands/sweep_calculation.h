// Frequency sweep and overall response of the current design over a band of 51 frequencies, with
// any model (the one sweep of analysis/model_sweep.h), into session.sweep. Each returns true when
// its curves were stored; on false the curves are as they were and the reason has been shown once.
#pragma once

#include "design/model_kind.h"

namespace quelmar {

struct Session;

// With askRange the band is asked for (askFrequencyRange); without it the session's band is
// used as it stands.

// The sweep of one model: gain (dBd or dBi as the options say), front-to-back ratio and input
// impedance at every frequency (and the efficiency, for a model that computes it), into the
// model's curves. Classic solves each frequency and then the design again at its own frequency,
// and refreshes the display; NEC 2 runs the engine once for the band and leaves the design's
// results alone. A design the model refuses at some frequency is reported once.
bool sweepWith(Session& session, ModelKind model, bool askRange = true);

// The overall response of one model: the VSWR on the feed line (lineImpedance) through the
// stored match, and the forward gain less the mismatch loss (and less the losses in the wires,
// for a model that computes them), at every frequency, into the model's gain and VSWR curves. A
// design without a match gets a direct connection first. A line impedance of 0 or less, or a
// frequency at which the VSWR has no value, is reported and stores nothing. The design's results
// are not touched.
bool overallWith(Session& session, ModelKind model, bool askRange = true);

}  // namespace quelmar
