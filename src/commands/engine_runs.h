// The engine runs of the program over the Session: the wait cursor, the Give Up window, one run
// at a time, and the messages of a failed run shown once the run is over.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nec/engine_run.h"

namespace quelmar {

struct Session;

// How the program's own runs reach the engine: its directory, the copy of the last deck among
// the program's own files, and the event loop with Give Up between waits.
EngineAccess engineAccessOf(Session& session);

// The engine run of the program, in the given folder: the wait cursor and, when the options ask
// for it, the Give Up window are on while it runs, and session.engineRunning keeps other
// commands from starting. The exit code; -1 when it could not be started ("process create
// failed" is shown), when the user gave up (session.engineStopped is then set), or when another
// run is still going on.
int runEngine(Session& session, const EngineFolder& folder);

// The deck runner of the program's own runs: one at a time (while another runs, "Nec 2 Returned
// Error no. -1"), with the wait cursor and, when the options ask for it, the Give Up window on
// while the engine runs; session.engineStopped tells afterwards whether the user stopped it. The
// messages of a failed run come back with it, to be shown once the run is over.
DeckRunner deckRunnerOf(Session& session);

// Shows each message in its own message box, in order.
void showMessages(Session& session, const std::vector<std::string>& messages);

// The common sequence of every engine run: makes a private folder, writes the deck there and a
// copy as "sxinfil.nec" among the program's own files (so the messages that name that file point at
// the last deck run), runs the engine in the folder and reads its output file; the folder goes
// with everything in it before any message is shown. On failure shows the message the failure
// calls for ("Nec 2 Returned Error no. ", "Unspecified Nec 2 Error ...", "Problem with Nec 2
// ...", or kEngineRunStopped when the user stopped it, which also sets session.engineStopped)
// and returns nothing; otherwise the output text, which may be empty.
std::optional<std::string> runEngineOnDeck(Session& session, const NecDeckRequest& request,
                                           DeckFailureReport deckFailure);

// Engine runs that the analysis layer makes itself (its own decks: arrays, grounds, patterns over
// the whole sphere), with the program's wait around them: work gets the access of the program's
// runs (without the copy of the deck among the program's own files unless keepDeckCopy) and
// returns the messages to show, which are shown once the wait is over; session.engineStopped
// tells whether the user gave up. False, with nothing run, while another run is going on.
bool runEngineWork(Session& session,
                   const std::function<std::vector<std::string>(const EngineAccess&)>& work,
                   bool keepDeckCopy);

}  // namespace quelmar
