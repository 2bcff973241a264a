// The calculation of the current design by each model: input impedance, gain, front-to-back
// ratio (and efficiency, where the model computes losses) into the design's results.
#pragma once

#include <optional>

#include "mom/mom_solver.h"

namespace quelmar {

struct DesignRecord;
struct Session;

// Refuses, changing nothing, a design that fails the checks every model makes (the Classic
// model's messages). Otherwise clears the results, writes the deck of the basic run
// (necSegments per element, forward and backward gain in the plane the options show), runs the
// engine and reads its output into the design. Every failure shows its message and leaves the
// results cleared (a damaged output file leaves what was read before the damage); an empty
// output file gives zeros from "Nec 2".
void runNecBasic(Session& session);

// The Classic calculation of the current design, as the options' precision asks: input that
// fails the checks every model makes (the count, the spacings, ...) is refused and leaves the
// results alone; otherwise clears the results, solves, and writes the results, model texts and
// solver state; a design the model cannot solve is reported and leaves the results cleared.
// True when the design was solved.
bool runClassicModel(Session& session);

// The Fast MoM calculation of the current design, with the options' conductivity and the
// automatic modes per element: input that fails the checks every model makes is refused and
// leaves the results alone; otherwise clears the results, solves, and writes the results (the
// gain in the options' unit, dBd = dBi - 2.15), the efficiency and the model texts ("Fast MoM",
// the modes per element, the conductivity); a design the model cannot solve is reported and
// leaves the results cleared. The solution, or nothing when the design was refused.
std::optional<MomSolution> runMomModel(Session& session);

// The modes per element the Fast MoM model puts on the design's longest element at its own
// frequency, as the design's results name them (lastSegments).
int momModesOfDesign(const DesignRecord& design, const MomSettings& settings);

}  // namespace quelmar
