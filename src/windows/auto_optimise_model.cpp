#include "windows/auto_optimise_model.h"

#include "commands/design_commands.h"
#include "design/display_texts.h"
#include "design/messages.h"
#include "session/session.h"

namespace quelmar {

namespace {

const char* captionOf(OptimiseGoal goal) {
    switch (goal) {
        case OptimiseGoal::FrontToBack:
            return "Front to Back Optimisation";
        case OptimiseGoal::Pattern:
            return "Pattern Optimisation";
        default:
            return "Gain Optimisation";
    }
}

// Puts the wait cursor back however the search ends.
class BusyCursor {
  public:
    explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyCursor() { ui_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    UserInterface& ui_;
};

void runAutoCommand(Session& session, AutoOptimiseDialog& dialog, OptimiseGoal goal) {
    if (session.design.elementCount <= 1) {
        session.ui.message(kInsufficientData);
        return;
    }
    AutoOptimiseModel model(session.design, goal);
    dialog.runModal(model);
    if (model.tag() != "GO") return;
    const OptimiseRequest request = model.request();
    BusyCursor busy(session.ui);
    const LineSearchResult result = runSingleGoalSearch(session, request);
    if (result.status != LineSearchResult::Status::Done) return;
    session.ui.messageBox(optimisationMessage(goal, result), MessageButtons::Ok,
                          kOptimiseMessageTitle);
}

}  // namespace

AutoOptimiseModel::AutoOptimiseModel(const DesignRecord& design, OptimiseGoal goal)
    : goal_(goal), caption_(captionOf(goal)) {
    for (int i = 1; i <= design.elementCount; ++i)
        entries_.push_back(padRight(elementName(i), 8));
    // The first director; a two-element design has none, so its driven element.
    if (!entries_.empty()) selectedEntry = entries_.size() >= 3 ? 2 : int(entries_.size()) - 1;
}

bool AutoOptimiseModel::go(UserInterface& ui) {
    if (varySpacing && selectedEntry == 0) {
        ui.message(kReflectorSpacingFixed);
        return false;
    }
    tag_ = "GO";
    return true;
}

OptimiseRequest AutoOptimiseModel::request() const {
    OptimiseRequest r;
    r.goal = goal_;
    r.element = selectedEntry + 1;
    r.vary = varySpacing ? VaryWhat::Spacing : VaryWhat::Length;
    r.planeLetter = hPlane ? "H" : "E";
    r.selector = averageSidelobe ? "S" : "M";
    return r;
}

void optimiseGain(Session& session, AutoOptimiseDialog& dialog) {
    runAutoCommand(session, dialog, OptimiseGoal::Gain);
}

void optimiseFrontToBack(Session& session, AutoOptimiseDialog& dialog) {
    runAutoCommand(session, dialog, OptimiseGoal::FrontToBack);
}

void optimisePattern(Session& session, AutoOptimiseDialog& dialog) {
    runAutoCommand(session, dialog, OptimiseGoal::Pattern);
}

}  // namespace quelmar
