// The matcher window, as a model over the session: the kind shown, the input fields,
// "Auto Adjust Driver", the adjust button, the picture, and the commands behind its controls.
// The window only shows what the model holds and forwards its events.
#pragma once

#include <array>
#include <string>

#include "commands/match_commands.h"
#include "design/design_record.h"
#include "drawing/canvas.h"

namespace quelmar {

struct Session;

inline constexpr int kMatcherFieldCount = 4;  // Z in, Diam, Spacing, C2

class MatcherModel {
  public:
    // Keeps the design and its changed flag as they are, for Cancel.
    explicit MatcherModel(Session& session);

    // What the main-menu command does once the design has two elements: the design loses its
    // match, "Auto Adjust Driver" starts off and the kind with this option index is selected and
    // drawn.
    void open(int index);

    // The controls' events. While the NEC engine runs for a calculation, they do nothing.
    void selectKind(int index);                           // an option button
    void enterField(int field);                           // a field gains the focus
    void leaveField(int field, const std::string& text);  // ... and loses it
    void clickAutoAdjust();                               // "Auto Adjust Driver"
    void calculate();                                     // "Calculate"
    void adjustDriver();                                  // "Adjust Driver for desired value"
    void ok();                                            // keeps every change
    void cancel();  // puts the design and its changed flag back as they were

    // The schematic of the kind with this index (100 or any other: no kind), with that kind's
    // starting values in the design's empty fields; redrawSchematic by the kind's keyword.
    void drawMatchSchematic(int index);
    void redrawSchematic(const std::string& keyword);

    const Canvas& picture() const { return picture_; }
    // "CAP", "IND", ..., or "NONE".
    const std::string& matchKind() const { return matchKind_; }
    int selectedKind() const { return selected_; }
    bool fieldShown(int field) const;
    // What the drawing last wrote into the field; a field shows what was typed until the next
    // drawing, which drawingCount() tells.
    const std::string& fieldText(int field) const;
    int drawingCount() const { return drawings_; }
    bool autoAdjustShown() const { return autoAdjustShown_; }
    bool autoAdjust() const { return autoAdjust_; }
    bool adjustButtonShown() const { return adjustButtonShown_; }
    float lastVswr() const { return lastVswr_; }
    float lastSuggestion() const { return lastSuggestion_; }
    float adjustTarget() const { return adjustTarget_; }
    // True once OK or Cancel has been chosen.
    bool closed() const { return closed_; }

  private:
    bool busy() const;
    // Marks the design changed when what its file keeps of the match differs from before.
    void noteChanges(const StoredMatch& before);

    Session& session_;
    DesignRecord savedDesign_;
    bool savedDirty_ = false;
    Canvas picture_;
    std::string matchKind_ = "NONE";
    int selected_ = 1;
    std::array<bool, kMatcherFieldCount> fieldsShown_{};
    std::array<std::string, kMatcherFieldCount> fieldTexts_;
    int drawings_ = 0;
    bool autoAdjustShown_ = true;
    bool autoAdjust_ = false;
    bool adjustButtonShown_ = false;
    float lastVswr_ = 0;
    float lastSuggestion_ = 0;
    float adjustTarget_ = 0;
    bool closed_ = false;
};

// The window as the main-menu commands see it: shown modally over the model, returning once
// it has closed.
class MatcherDialog {
  public:
    virtual ~MatcherDialog() = default;
    virtual void runModal(MatcherModel& model) = 0;
};

// Toolbox > Match > (a kind): "Insufficient Data" for fewer than two elements; otherwise the
// matcher window opened on the kind with this option index.
void openMatcher(Session& session, MatcherDialog& dialog, int index);

}  // namespace quelmar
