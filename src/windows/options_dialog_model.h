// What the options dialog shows and changes: its lists, which entries it selects for the
// options, and the working copy its controls write while it is open.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/program_options.h"

namespace quelmar {

struct Session;

inline constexpr const char* kOptionsDialogCaption = "Quelmar Version 5.2 Program Options";
inline constexpr const char* kOptionsNotSaved =
    "The options could not be saved in the options file; they apply until the program ends.";

// NumSegCombo: 5 to 33 in steps of 2; SLFloorComb: 20 to 60 in steps of 10; both in the plain
// number form (each text begins with a blank).
std::vector<std::string> segmentEntries();
std::vector<std::string> sidelobeFloorEntries();

// The option-button groups of the dialog, each storing the index of its chosen button.
enum class OptionGroup {
    BoomCorrection,  // BCAlgoOption
    Scaling,         // ScaleAlgoOption
    Gain,            // GainOption
    Precision,       // Option3
    BasicModel,      // BCalcOption
    PatternModel,    // PlotCalcOption
    SweepModel,      // SweepCalcOption
    AutoModel,       // AutoCalcOption
    GraphStyle,      // GraphOption
    Planes,          // EorHOption
};

// The check boxes of the dialog.
enum class OptionCheck {
    AutoExtendedKernel,  // AutoEK
    TerminatePrompt,     // TermPrompt
    ShowMinus3dB,        // Show3DBOption
};

// The value each option button of a group stands for, in the order of its buttons: its index,
// except for the models' Fast MoM buttons, which stand for 3, and "Fast MoM + NEC 2" for 4
// (values no older choice used, so an options file of any Classic, NEC 2 or Both choice stays as
// it was).
std::vector<int16_t> optionButtonValues(OptionGroup group);

// The captions of the model groups' buttons (BasicModel, PatternModel, SweepModel, AutoModel).
std::vector<std::string> modelButtonCaptions(OptionGroup group);

// The working copy of the options while the dialog is open.
class OptionsDialogModel {
  public:
    // Opening: the working copy is the options, and the three lists select the entries for
    // them; choosing those entries stores the entries' values (so 20 segments, not in the list,
    // shows and becomes 21).
    explicit OptionsDialogModel(const ProgramOptions& options);

    const ProgramOptions& working() const { return working_; }

    // The value the group's option holds, and the button (0-based, in the order of
    // optionButtonValues) that stands for it: -1 when none does.
    int16_t choice(OptionGroup group) const;
    int chosenButton(OptionGroup group) const;
    // The group's button with this index is chosen: its option takes the button's value.
    void choose(OptionGroup group, int index);
    bool checked(OptionCheck check) const;
    void setChecked(OptionCheck check, bool on);

    int segmentIndex() const { return segmentIndex_; }
    int sidelobeFloorIndex() const { return sidelobeFloorIndex_; }
    std::optional<int> conductivityIndex() const { return conductivityIndex_; }
    void chooseSegments(int index);
    void chooseSidelobeFloor(int index);
    void chooseConductivity(int index);

  private:
    ProgramOptions working_;
    int segmentIndex_ = 0;
    int sidelobeFloorIndex_ = 0;
    std::optional<int> conductivityIndex_;
};

// OK of the dialog: the working copy becomes the options and is written to the options file;
// when the file cannot be written the user is told, and the new options still apply.
void acceptOptions(Session& session, const OptionsDialogModel& model);

}  // namespace quelmar
