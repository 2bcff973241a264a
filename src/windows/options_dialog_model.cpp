#include "windows/options_dialog_model.h"

#include <algorithm>

#include "commands/design_commands.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "session/session.h"

namespace quelmar {

namespace {

constexpr int kFirstSegments = 5;
constexpr int kSegmentStep = 2;
constexpr int kSegmentEntryCount = 15;
constexpr int kFirstSidelobeFloor = 20;
constexpr int kSidelobeFloorStep = 10;
constexpr int kSidelobeFloorEntryCount = 5;

// The list entry for a value, halves to the even neighbour, kept inside the list.
int entryIndex(int value, int first, int step, int count) {
    const double index = roundHalfEven(static_cast<double>(value - first) / step);
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

std::vector<std::string> entries(int first, int step, int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        list.push_back(plainForm(first + i * step));
    return list;
}

// The option each group and check box writes.
int16_t ProgramOptions::*groupField(OptionGroup group) {
    switch (group) {
        case OptionGroup::BoomCorrection:
            return &ProgramOptions::boomCorrectionMethod;
        case OptionGroup::Scaling:
            return &ProgramOptions::scalingMethod;
        case OptionGroup::Gain:
            return &ProgramOptions::gainInDbi;
        case OptionGroup::Precision:
            return &ProgramOptions::classicPrecision;
        case OptionGroup::BasicModel:
            return &ProgramOptions::basicCalcModel;
        case OptionGroup::PatternModel:
            return &ProgramOptions::patternCalcModel;
        case OptionGroup::SweepModel:
            return &ProgramOptions::sweepCalcModel;
        case OptionGroup::AutoModel:
            return &ProgramOptions::autoCalcModel;
        case OptionGroup::GraphStyle:
            return &ProgramOptions::graphStyle;
        case OptionGroup::Planes:
            break;
    }
    return &ProgramOptions::patternPlanes;
}

bool ProgramOptions::*checkField(OptionCheck check) {
    switch (check) {
        case OptionCheck::AutoExtendedKernel:
            return &ProgramOptions::autoExtendedKernel;
        case OptionCheck::TerminatePrompt:
            return &ProgramOptions::necTerminatePrompt;
        case OptionCheck::ShowMinus3dB:
            break;
    }
    return &ProgramOptions::showMinus3dBLine;
}

}  // namespace

std::vector<std::string> segmentEntries() {
    return entries(kFirstSegments, kSegmentStep, kSegmentEntryCount);
}

std::vector<std::string> sidelobeFloorEntries() {
    return entries(kFirstSidelobeFloor, kSidelobeFloorStep, kSidelobeFloorEntryCount);
}

OptionsDialogModel::OptionsDialogModel(const ProgramOptions& options) : working_(options) {
    chooseSegments(
        entryIndex(options.necSegments, kFirstSegments, kSegmentStep, kSegmentEntryCount));
    chooseSidelobeFloor(entryIndex(options.sidelobeFloorDb, kFirstSidelobeFloor, kSidelobeFloorStep,
                                   kSidelobeFloorEntryCount));
    if (const auto entry = conductivityEntryIndex(options.conductivityName))
        chooseConductivity(static_cast<int>(*entry));
}

std::vector<int16_t> optionButtonValues(OptionGroup group) {
    switch (group) {
        case OptionGroup::BasicModel:
        case OptionGroup::AutoModel:
            return {0, 1, kMomChoice};
        case OptionGroup::PatternModel:
        case OptionGroup::SweepModel:
            return {0, 1, kClassicAndNecChoice, kMomChoice, kMomAndNecChoice};
        case OptionGroup::GraphStyle:
        case OptionGroup::Planes:
            return {0, 1, 2};
        case OptionGroup::BoomCorrection:
        case OptionGroup::Scaling:
        case OptionGroup::Gain:
        case OptionGroup::Precision:
            break;
    }
    return {0, 1};
}

std::vector<std::string> modelButtonCaptions(OptionGroup group) {
    if (group == OptionGroup::PatternModel || group == OptionGroup::SweepModel)
        return {"Classic", "NEC 2", "Both", "Fast MoM", "Fast MoM + NEC 2"};
    return {"Classic", "NEC 2", "Fast MoM"};
}

int16_t OptionsDialogModel::choice(OptionGroup group) const {
    return working_.*groupField(group);
}

int OptionsDialogModel::chosenButton(OptionGroup group) const {
    const std::vector<int16_t> values = optionButtonValues(group);
    for (size_t k = 0; k < values.size(); ++k) {
        if (values[k] == choice(group)) return static_cast<int>(k);
    }
    return -1;
}

void OptionsDialogModel::choose(OptionGroup group, int index) {
    const std::vector<int16_t> values = optionButtonValues(group);
    if (index < 0 || index >= static_cast<int>(values.size())) return;
    working_.*groupField(group) = values[static_cast<size_t>(index)];
}

bool OptionsDialogModel::checked(OptionCheck check) const {
    return working_.*checkField(check);
}

void OptionsDialogModel::setChecked(OptionCheck check, bool on) {
    working_.*checkField(check) = on;
}

void OptionsDialogModel::chooseSegments(int index) {
    if (index < 0 || index >= kSegmentEntryCount) return;
    segmentIndex_ = index;
    working_.necSegments = static_cast<int16_t>(kFirstSegments + index * kSegmentStep);
}

void OptionsDialogModel::chooseSidelobeFloor(int index) {
    if (index < 0 || index >= kSidelobeFloorEntryCount) return;
    sidelobeFloorIndex_ = index;
    working_.sidelobeFloorDb =
        static_cast<int16_t>(kFirstSidelobeFloor + index * kSidelobeFloorStep);
}

void OptionsDialogModel::chooseConductivity(int index) {
    if (index < 0 || index >= static_cast<int>(kConductivityEntries.size())) return;
    conductivityIndex_ = index;
    working_.conductivityName = std::string(kConductivityEntries[static_cast<size_t>(index)].text);
    working_.conductivity = conductivityOfEntry(working_.conductivityName);
}

void acceptOptions(Session& session, const OptionsDialogModel& model) {
    if (!writeOptions(session, model.working())) session.ui.message(kOptionsNotSaved);
}

}  // namespace quelmar
