#include "windows/options_dialog_model.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

TEST(OptionsDialogModel, Lists) {
    auto segments = segmentEntries();
    ASSERT_EQ(segments.size(), 15u);
    EXPECT_EQ(segments.front(), " 5");
    EXPECT_EQ(segments[8], " 21");
    EXPECT_EQ(segments.back(), " 33");
    EXPECT_EQ(sidelobeFloorEntries(),
              (std::vector<std::string>{" 20", " 30", " 40", " 50", " 60"}));
    EXPECT_EQ(conductivityOfEntry("Stainless Steel (0.11E7)"), 1.1E6);
    EXPECT_EQ(conductivityOfEntry("Al"), 3.82E7);
    EXPECT_EQ(conductivityOfEntry("Gold"), 0);
}

TEST(OptionsDialogModel, ListSelectionsTakeHalvesToEvenAndStoreTheEntry) {
    const struct {
        int segments;
        int segmentIndex;
        int storedSegments;
        int floor;
        int floorIndex;
        int storedFloor;
    } cases[] = {
        {21, 8, 21, 60, 4, 60},
        {20, 8, 21, 45, 2, 40},  // 7.5 and 2.5 go to the even neighbours
        {18, 6, 17, 55, 4, 60},  // 6.5 goes down to 6, 3.5 up to 4
        {5, 0, 5, 20, 0, 20},
    };
    for (const auto& c : cases) {
        ProgramOptions options;
        options.necSegments = static_cast<int16_t>(c.segments);
        options.sidelobeFloorDb = static_cast<int16_t>(c.floor);
        OptionsDialogModel model(options);
        EXPECT_EQ(model.segmentIndex(), c.segmentIndex) << c.segments;
        EXPECT_EQ(model.working().necSegments, c.storedSegments) << c.segments;
        EXPECT_EQ(model.sidelobeFloorIndex(), c.floorIndex) << c.floor;
        EXPECT_EQ(model.working().sidelobeFloorDb, c.storedFloor) << c.floor;
        EXPECT_EQ(options.necSegments, c.segments);  // the options themselves stay
    }
}

TEST(OptionsDialogModel, ConductivityByItsFirstTwoCharacters) {
    const struct {
        const char* name;
        std::optional<int> index;
        const char* storedName;
        double conductivity;
    } cases[] = {
        {"Lossless", 0, "Lossless", 0},
        {"Copper", 1, "Copper (5.8E7)", 5.8E7},
        {"Stainless", 5, "Stainless Steel (0.11E7)", 1.1E6},
        {"Gold (4.1E7)", std::nullopt, "Gold (4.1E7)", 4.1E7},      // no entry: kept as it was
        {"copper (5.8E7)", std::nullopt, "copper (5.8E7)", 4.1E7},  // case matters
        {"C", std::nullopt, "C", 4.1E7},
    };
    for (const auto& c : cases) {
        ProgramOptions options;
        options.conductivityName = c.name;
        options.conductivity = 4.1E7;
        OptionsDialogModel model(options);
        EXPECT_EQ(model.conductivityIndex(), c.index) << c.name;
        EXPECT_EQ(model.working().conductivityName, c.storedName) << c.name;
        EXPECT_EQ(model.working().conductivity, c.conductivity) << c.name;
    }
}

TEST(OptionsDialogModel, ControlsWriteTheWorkingCopy) {
    OptionsDialogModel model(ProgramOptions{});
    model.choose(OptionGroup::Gain, 1);
    model.choose(OptionGroup::Planes, 2);
    model.choose(OptionGroup::SweepModel, 2);
    model.setChecked(OptionCheck::TerminatePrompt, false);
    model.chooseConductivity(2);
    model.chooseSegments(14);
    EXPECT_EQ(model.working().gainInDbi, 1);
    EXPECT_EQ(model.working().patternPlanes, 2);
    EXPECT_EQ(model.working().sweepCalcModel, 2);
    EXPECT_EQ(model.choice(OptionGroup::SweepModel), 2);
    EXPECT_EQ(model.choice(OptionGroup::BasicModel), 0);
    EXPECT_FALSE(model.working().necTerminatePrompt);
    EXPECT_FALSE(model.checked(OptionCheck::TerminatePrompt));
    EXPECT_TRUE(model.checked(OptionCheck::ShowMinus3dB));
    EXPECT_EQ(model.working().conductivityName, "Aluminium (3.82E7)");
    EXPECT_EQ(model.working().conductivity, 3.82E7);
    EXPECT_EQ(model.working().necSegments, 33);
    // The graph style's fourth and fifth buttons: the modern polar and rectangular plots.
    model.choose(OptionGroup::GraphStyle, 3);
    EXPECT_EQ(model.working().graphStyle, kModernPolarStyle);
    model.choose(OptionGroup::GraphStyle, 4);
    EXPECT_EQ(model.working().graphStyle, kModernRectangularStyle);
    EXPECT_EQ(model.chosenButton(OptionGroup::GraphStyle), 4);
}

TEST(OptionsDialogModel, OkWritesTheFileOrSaysItCouldNot) {
    testing::TempDir dir;
    testing::TestSession t;
    t.session.appDir = dir.path();
    OptionsDialogModel model(t.session.options);
    model.choose(OptionGroup::Scaling, 1);
    acceptOptions(t.session, model);
    EXPECT_EQ(t.session.options.scalingMethod, 1);
    EXPECT_EQ(readOptions(dir.path()).scalingMethod, 1);
    EXPECT_TRUE(t.ui.messages.empty());

    t.session.appDir = dir.file("missing/");
    model.choose(OptionGroup::Gain, 1);
    acceptOptions(t.session, model);
    EXPECT_EQ(t.session.options.gainInDbi, 1);  // applies for this run
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{kOptionsNotSaved});
}

}  // namespace
}  // namespace quelmar
