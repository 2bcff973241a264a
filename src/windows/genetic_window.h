// GeneticWindowModel, the genetic optimiser's window as the core sees it: its texts and control
// states, and the commands behind its buttons. The Qt window copies this state to its controls and
// forwards its events here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "design/number_forms.h"

namespace quelmar {

struct Session;

inline constexpr const char* kGeneticWindowTitle = "Genetic OWA";
inline constexpr const char* kBeginCaption = "Begin";
inline constexpr const char* kContinueCaption = "Continue";
inline constexpr const char* kDoingInitialCalculations = " Doing Initial Calculations";
inline constexpr const char* kPleaseWait = " This takes considerable time Please Wait...";
inline constexpr const char* kEstimating = "Estimating time to finish...";
inline constexpr const char* kBadGenerations =
    "The Number of Generations must be a number from 0 to 32767.";
inline constexpr const char* kStoppedBeforeScored =
    "Stopped before the first population was scored; the design is unchanged.";
// Followed, on a line of its own, by the reason the first variant was refused.
inline constexpr const char* kNothingScored =
    "No variant of the first population could be scored; the design is unchanged.";

struct GeneticWindowModel {
    std::string genText = "10";  // GenText: generations to run on Begin or Continue
    std::string freqFrom = "430";
    std::string freqTo = "440";
    std::string command1Caption = kBeginCaption;
    bool toptenEnabled = false;
    bool abortEnabled = false;
    bool abortTicked = false;
    std::string result1;
    std::string result2;
    std::string timeToGo;
    std::string refusedText;  // how many variants the model refused, once there were some
    int generationsDone = 0;  // the progress bar: generations done out of asked
    int generationsAsked = 0;
    bool running = false;         // Begin or Continue is at work (Command1 is off meanwhile)
    bool closeRequested = false;  // asked to close while running: the run stops, then it closes
    // Workers (0: one per core) and the seed of the next Begin (none: from the clock).
    int threads = 0;
    std::optional<uint32_t> seed;
};

// Window load: reads the parameters and offers the band around the design's frequency.
void loadGeneticWindow(Session& session, GeneticWindowModel& window);

// Command1, Begin or Continue. show copies the window's state to its controls and repaints;
// it is called, with the events let through before and after, at every point where the window
// shows progress. While the workers score, the events are let through every wait slice: Abort
// is seen before the next generation (with the NEC 2 engine at once, ending the running
// engines and dropping the unfinished generation), and a close request stops the run at once,
// leaving the design as it was. A reversed or empty band is refused as the sweep refuses it;
// when no variant of the first population can be scored the run stops with kNothingScored and
// the first refusal, leaving the design as it was.
void runGeneticOptimiser(Session& session, GeneticWindowModel& window,
                         const std::function<void()>& show);

// command2, Close: the window returns to its first state (the population stays in memory
// until the next Begin seeds a new one).
void closeGeneticWindow(GeneticWindowModel& window);

// A date and time a number of seconds later, written "mm-dd-yyyy hh:mm:ss".
DateTime secondsLater(const DateTime& when, double seconds);
std::string generalDateTime(const DateTime& when);

}  // namespace quelmar
