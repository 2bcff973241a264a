// Running the NEC 2 engine program: it reads "sxinfil.nec" in its working directory and writes
// "sxoutfil.txt" there. Every run works in a private folder of its own, so runs at the same time
// never mix their files. The program waits for it with the wait cursor on, lets the event loop
// run between short waits, and offers Give Up when the options ask for it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nec/nec_deck.h"
#include "platform/child_process.h"
#include "platform/engine_folder.h"

namespace quelmar {

inline constexpr std::string_view kEngineProgram = "lumnec2";
inline constexpr const char* kProcessCreateFailed = "process create failed";
inline constexpr const char* kUnspecifiedNecError =
    "Unspecified Nec 2 Error Check Data file SXINFIL.NEC";
inline constexpr const char* kNecDataProblem = "Problem with Nec 2 Check Data file SXINFIL.NEC";
// What a run that the user stopped (Give Up, or a stop signal in the batch front end) says.
inline constexpr const char* kEngineRunStopped = "The NEC 2 run was stopped before it finished.";
// The prefix of the private folders of the program's engine runs.
inline constexpr std::string_view kEngineFolderPrefix = "quelmar";

// The longest the program waits for the engine before it lets the event loop run again.
inline constexpr std::chrono::milliseconds kEngineWaitSlice{100};
// How long an engine that was asked to stop may take before it is killed.
inline constexpr std::chrono::milliseconds kEngineStopGrace{2000};

// "Nec 2 Returned Error no. " and the code in plain form.
std::string necReturnedErrorMessage(int code);

// The message when no private folder can be made for a run.
std::string noEngineFolderMessage();

// Where the engine's line about a failure goes: to the program's standard error (a run the user
// waits for), or into kEngineNotesFile in the engine's folder, which goes with the folder (the
// optimisers' workers: thousands of runs, whose refusals are counted, not told one by one).
enum class EngineNotes { Shown, InFolder };
inline constexpr std::string_view kEngineNotesFile = "lumnec2.log";

// The engine run itself: starts appDir + "lumnec2" (no shell, no arguments) with the folder as
// its working directory, in a process group of its own and told to stop when the calling thread
// ends. Between waits of one slice it calls keepWaiting; when that returns false the engine and
// everything it started are ended and the result is -1. Otherwise the exit code; nothing when
// the engine could not be started. It shares no state, so workers may run engines at the same
// time, each in its own folder.
std::optional<int> runEngineInFolder(const std::string& appDir, const EngineFolder& folder,
                                     const std::function<bool()>& keepWaiting,
                                     EngineNotes notes = EngineNotes::InFolder);

// Ends a running engine and everything it started; true when it ended.
bool giveUpEngine(ChildProcess& engine);

// What a run shows when its deck cannot be written: a message that names the file, or "Problem
// with Nec 2 Check Data file SXINFIL.NEC".
enum class DeckFailureReport { NameTheFile, CheckDataFile };

// How a run reaches the engine: the program's directory (where lumnec2 is), the folder that
// keeps a copy of the last deck run as "sxinfil.nec" (none when empty), and what to do between
// waits: false ends the run (the user gave up, or the program is stopping).
struct EngineAccess {
    std::string appDir;
    std::string deckCopyDir;
    std::function<bool()> keepWaiting = [] { return true; };
    EngineNotes notes = EngineNotes::Shown;
};

// What one deck run gave: the output text, or the messages that say why there is none, in the
// order they are to be shown.
struct EngineDeckRun {
    std::optional<std::string> output;
    std::vector<std::string> messages;
    int exitCode = 0;      // the engine's; -1 when it could not be started or was stopped
    bool stopped = false;  // keepWaiting ended the run (its message is kEngineRunStopped)
};

// The common sequence of every engine run: makes a private folder, writes the deck there (and the
// copy), runs the engine in the folder and reads its output file; the folder goes with
// everything in it before this returns. Shares no state: workers may run decks at once.
EngineDeckRun runDeckInPrivateFolder(const EngineAccess& engine, const std::string& deck,
                                     DeckFailureReport deckFailure);

// What the models call to run a deck (the text of "sxinfil.nec"): the program's own runs go
// through the Session (the wait window, one run at a time), the optimisers' workers straight to
// runDeckInPrivateFolder.
using DeckRunner = std::function<EngineDeckRun(const std::string& deck, DeckFailureReport)>;

// A runner that runs every deck in a private folder of its own with this access.
DeckRunner privateFolderRunner(EngineAccess engine);

}  // namespace quelmar
