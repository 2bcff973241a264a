// The stacking study and the elevation pattern over the Session: the checks first, each with its
// message, then the models and the NEC 2 runs with the program's wait (the wait cursor, Give Up
// when the options offer it), and the messages of a failure once the wait is over.
#pragma once

#include <optional>

#include "analysis/elevation.h"
#include "analysis/stacking.h"

namespace quelmar {

struct Session;

// The study of the session's design stacked as asked, or nothing (its message shown; a study the
// user gave up on says kEngineRunStopped).
std::optional<StackStudy> runStackStudy(Session& session, const StackRequest& request);

// The elevation pattern of the session's design at the height over the ground by the model, or
// nothing (its message shown).
std::optional<ElevationPattern> runElevation(Session& session, ModelKind model,
                                             const Ground& ground, double heightMetres);

}  // namespace quelmar
