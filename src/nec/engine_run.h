// Running the NEC 2 engine program: it reads "sxinfil.nec" in the program's directory and writes
// "sxoutfil.txt" there. The program waits for it with the wait cursor on, lets the event loop run
// between short waits, and offers Give Up when the options ask for it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "nec/child_process.h"
#include "nec/nec_deck.h"

namespace quelmar {

struct Session;

inline constexpr std::string_view kEngineProgram = "lumnec2";
inline constexpr const char* kProcessCreateFailed = "process create failed";
inline constexpr const char* kUnspecifiedNecError =
    "Unspecified Nec 2 Error Check Data file SXINFIL.NEC";
inline constexpr const char* kNecDataProblem = "Problem with Nec 2 Check Data file SXINFIL.NEC";

// The longest the program waits for the engine before it lets the event loop run again.
inline constexpr std::chrono::milliseconds kEngineWaitSlice{100};
// How long an engine that was asked to stop may take before it is killed.
inline constexpr std::chrono::milliseconds kEngineStopGrace{2000};

// "Nec 2 Returned Error no. " and the code in plain form.
std::string necReturnedErrorMessage(int code);

// Runs appDir + "lumnec2" (no shell, no arguments, working directory appDir) to its end and
// returns its exit code; -1 when it could not be started ("process create failed" is shown) or
// the user gave up. While it runs session.engineRunning is true, so no other command starts.
int runEngine(Session& session);

// Ends a running engine and everything it started; true when it ended.
bool giveUpEngine(ChildProcess& engine);

// What a run shows when its deck cannot be written: a message that names the file, or "Problem
// with Nec 2 Check Data file SXINFIL.NEC".
enum class DeckFailureReport { NameTheFile, CheckDataFile };

// The common sequence of every engine run: writes the deck into the program's directory, removes
// the old output file, runs the engine, and reads the output file. On failure shows the message
// the failure calls for ("Nec 2 Returned Error no. ", "Unspecified Nec 2 Error ...", "Problem
// with Nec 2 ...") and returns nothing; otherwise the output text, which may be empty.
std::optional<std::string> runEngineOnDeck(Session& session, const NecDeckRequest& request,
                                           DeckFailureReport deckFailure);

}  // namespace quelmar
