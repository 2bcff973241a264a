// The dialog of the Gain, Front to Back and Pattern optimisers: which element, its
// length or its spacing, and for Pattern the plane and the sidelobe figure. The model holds the
// dialog's choices; the window only shows and sets them.
#pragma once

#include <string>
#include <vector>

#include "commands/single_goal.h"

namespace quelmar {

struct Session;
struct DesignRecord;
class UserInterface;

class AutoOptimiseModel {
  public:
    // A fresh dialog for the goal (Gain, FrontToBack or Pattern): one list entry per element,
    // "Length", "E Plane" and "Largest Sidelobe" chosen, and the first director selected (the
    // driven element in a two-element design).
    AutoOptimiseModel(const DesignRecord& design, OptimiseGoal goal);

    const std::string& caption() const { return caption_; }
    // ElSelComb: "Ref.", "Drv.", "1D", "2D", ..., each padded to 8 characters.
    const std::vector<std::string>& elementEntries() const { return entries_; }
    // Frame2 and Frame3 (sidelobe figure and plane) are shown only for Pattern.
    bool patternFramesShown() const { return goal_ == OptimiseGoal::Pattern; }

    int selectedEntry = 0;         // 0-based; the element is selectedEntry + 1
    bool varySpacing = false;      // SpacLenOpt(1) "Spacing" rather than SpacLenOpt(0) "Length"
    bool averageSidelobe = false;  // MaxSideOpt(1) "Average Sidelobe"
    bool hPlane = false;           // EHOpt(1) "H Plane"

    // Go: with "Spacing" and the reflector chosen, "Can't vary Reflector Spacing, try again"
    // and false (the dialog stays open); otherwise the tag becomes "GO" and true (it closes).
    bool go(UserInterface& ui);
    // Cancel: the tag becomes "CANCEL".
    void cancel() { tag_ = "CANCEL"; }
    // "GO", "CANCEL", or empty while the dialog is open.
    const std::string& tag() const { return tag_; }

    // The search the choices ask for.
    OptimiseRequest request() const;

  private:
    OptimiseGoal goal_;
    std::string caption_;
    std::vector<std::string> entries_;
    std::string tag_;
};

// The dialog as the commands see it: shown modally over the model, returning when it closed.
class AutoOptimiseDialog {
  public:
    virtual ~AutoOptimiseDialog() = default;
    virtual void runModal(AutoOptimiseModel& model) = 0;
};

// Calculate > Auto Optimise > Gain, Front to Back and Pattern: "Insufficient Data" for fewer
// than two elements; otherwise the dialog, and after Go the search with the wait cursor on,
// then " Initial value was ... now ..." (under "Quelmar Version 5.2"). Cancel changes nothing.
void optimiseGain(Session& session, AutoOptimiseDialog& dialog);
void optimiseFrontToBack(Session& session, AutoOptimiseDialog& dialog);
void optimisePattern(Session& session, AutoOptimiseDialog& dialog);

}  // namespace quelmar
