// The pattern commands over the Session: the pattern of the current design with any model
// into session.patterns, and the sidelobe figures the optimisers ask for.
#pragma once

#include <string>

#include "analysis/lobe_analysis.h"
#include "analysis/pattern_state.h"
#include "design/messages.h"
#include "design/model_kind.h"

namespace quelmar {

struct Session;

// The pattern of the current design with one model, into that model's planes and beamwidths:
// - Classic runs the model (as the basic calculation does, results included) and fills both
//   planes; false, with the arrays untouched, when the design has fewer than two elements or the
//   model refuses it (its message has been shown) or it radiates nothing forwards.
// - NEC 2 clears the design's results, then runs the engine once for each plane the options'
//   pattern planes ask for (the plane's 241 gains as levels relative to the forward gain plus
//   60), sets the design's impedance, efficiency, gain (the engine's forward dBi) and
//   front-to-back ratio from the runs, and stores the arrays and beamwidths (0 for a plane not
//   run). With both planes, an engine run that failed on the E plane is not repeated for the H
//   plane, so its failure is told once; a damaged output file leaves that plane's array as it
//   was. False when the design has fewer than two elements or a plane's width is 0, which
//   covers every failure.
// - Fast MoM runs the model (as the basic calculation does, results included) and fills both
//   planes from its currents at 0.75-degree steps, levels and beamwidths as for NEC 2; false when
//   the design has fewer than two elements, the model refuses it, or a plane never falls 3 dB.
bool computePattern(Session& session, ModelKind model);

// For the pattern optimiser: the sidelobe figure of one plane ("E", or anything else for H) of
// the model the options choose for optimisation: the average dB down of the sidelobes when
// selector is "S", the strongest otherwise; 0 when the pattern cannot be calculated. The
// options' pattern planes are the same afterwards.
float patternSidelobeFigure(Session& session, const std::string& planeLetter,
                            const std::string& selector);

// For the genetic optimiser: the sidelobe figures of the E-plane of the model the options choose
// for optimisation. False, with figures unchanged, when the pattern cannot be calculated.
bool patternLobeFigures(Session& session, LobeFigures& figures);

}  // namespace quelmar
