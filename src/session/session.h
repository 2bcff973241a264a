// The one Session that holds all lasting state of a run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/pattern_state.h"
#include "analysis/sweep_state.h"
#include "classic/classic_solver.h"
#include "design/design_record.h"
#include "design/number_forms.h"
#include "design/program_options.h"
#include "design/window_places.h"
#include "session/classic_state.h"
#include "session/genetic_state.h"
#include "session/surroundings_state.h"
#include "session/undo_history.h"
#include "session/user_interface.h"

namespace quelmar {

struct Session {
    explicit Session(UserInterface& userInterface) : ui(userInterface) {}

    DesignRecord design = startUpDesign();
    bool designDirty = false;
    UndoHistory history;   // Edit > Undo and Redo
    std::string appDir;    // the program's directory, with a trailing '/': lumnec2 is there
    std::string dataDir;   // the program's own files (options, recent files, ...); empty: appDir
    std::string shareDir;  // the help text; empty: appDir
    ProgramOptions options;
    std::vector<std::string> recentFiles;  // the designs opened or saved last, newest first
    WindowPlaces windowPlaces;             // where the desktop program's windows stood last
    ClassicState classic;
    PatternState patterns;
    SweepState sweep;
    GeneticState genetic;            // the genetic optimiser's parameters, population and scores
    SurroundingsState surroundings;  // the stacking and height-above-ground windows' inputs
    bool engineRunning = false;      // while true, no other command may start
    bool engineStopped = false;      // the last engine run was stopped by the user (Give Up)
    UserInterface& ui;
    std::function<DateTime()> clock = currentDateTime;  // today's date for saves and reports

    // Where the options, the recent files, "quelmar.gen" and the last engine deck live.
    const std::string& ownFilesDir() const { return dataDir.empty() ? appDir : dataDir; }
    // Where the help text lives.
    const std::string& sharedFilesDir() const { return shareDir.empty() ? appDir : shareDir; }
};

}  // namespace quelmar
