// The pattern commands over the Session: the Classic and NEC 2 patterns of the current design
// into session.patterns, and the sidelobe figures the optimisers ask for.
#pragma once

#include <string>

#include "analysis/lobe_analysis.h"
#include "analysis/pattern_state.h"

namespace quelmar {

struct Session;

inline constexpr const char* kNoClassicPattern =
    "The design radiates nothing forwards, so its pattern cannot be calculated.";

// Runs the Classic model on the current design and fills both Classic planes and beamwidths.
// False, with the arrays untouched, when the design has fewer than two elements or the model
// refuses it (the model's message has been shown).
bool computeClassicPattern(Session& session);

// One engine run for one plane ("E", or anything else for the H-plane) at the design frequency:
// fills patternArray with the engine's 241 gains as levels relative to its forward gain plus 60,
// sets the design's impedance, efficiency, gain (the engine's forward dBi) and front-to-back
// ratio, and puts the 3 dB beamwidth in beamwidthOut (0 on any failure, on an empty output
// file and when the level never fell 3 dB). Every failure has shown its message; a damaged
// output file leaves the array as it was. False when the engine run itself failed (no output).
bool runNecPatternPlane(Session& session, const std::string& planeLetter,
                        PatternArray& patternArray, float& beamwidthOut);

// Clears the design's results, then runs the engine once for each plane the options' pattern
// planes ask for and stores the NEC 2 arrays and beamwidths (0 for a plane not run). With both
// planes, an engine run that failed on the E plane is not repeated for the H plane, so its
// failure is told once. False when the design has fewer than two elements or a plane's width is
// 0, which covers every failure.
bool computeNecPattern(Session& session);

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
