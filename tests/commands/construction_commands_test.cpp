#include "commands/construction_commands.h"

#include <gtest/gtest.h>

#include "commands/plot_commands.h"
#include "design/messages.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "toolbox/antenna_drawing.h"

namespace quelmar {
namespace {

using testing::TempDir;
using testing::TestSession;

TEST(ConstructionCommands, DrawingAndItsCsvFollowTheKeptSettings) {
    TestSession t;
    TempDir dir;
    t.session.appDir = dir.path();
    t.session.design = testing::yagiDesign(5);
    MaterialsSettings settings;
    settings.overhang = 0.1;
    rememberMaterialsSettings(t.session, settings);
    EXPECT_EQ(materialsSettingsOf(t.session), settings);

    drawAntenna(t.session);
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
    EXPECT_EQ(t.ui.shownPlots[0].tag, kDrawingTag);
    EXPECT_EQ(t.ui.shownPlots[0].caption, kDrawingCaption);
    // The Plot window's Export to CSV of the drawing writes the materials list.
    const std::string csv = plotCsvText(t.session, kDrawingTag);
    EXPECT_EQ(csv, materialsCsv(materialsList(t.session.design, settings)));
    EXPECT_NE(csv.find("\r\nR,1.0400,0.006,0.1000\r\n"), std::string::npos) << csv;
}

// The drawing needs no stock tubes: elements longer than the stock are drawn all the same.
TEST(ConstructionCommands, ElementsLongerThanTheStockAreDrawn) {
    TestSession t;
    t.session.design = testing::designOf({10.4f, 10.0f, 9.6f}, {0, 3, 6}, 0.03f, 14.1f);
    drawAntenna(t.session);
    EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
}

TEST(ConstructionCommands, ARefusedDesignGetsItsMessageAndNoDrawing) {
    TestSession t;
    t.session.design = testing::yagiDesign(1);
    drawAntenna(t.session);
    EXPECT_TRUE(t.ui.shownPlots.empty());
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{kInsufficientData});
    EXPECT_EQ(plotCsvText(t.session, kDrawingTag), "");

    MaterialsSettings settings;
    settings.overhang = -1;
    t.session.design = testing::yagiDesign(3);
    EXPECT_EQ(materialsListOf(t.session, settings), std::nullopt);
    EXPECT_EQ(t.ui.messages.back().text, "The overhang must be a length of 0 m or more.");
}

TEST(ConstructionCommands, CsvExport) {
    TestSession t;
    TempDir dir;
    t.session.design = testing::yagiDesign(3);
    const MaterialsList list = materialsList(t.session.design, MaterialsSettings{});
    ASSERT_TRUE(exportMaterialsCsv(t.session, list, dir.file("list.csv")));
    EXPECT_EQ(testing::readFileText(dir.file("list.csv")), materialsCsv(list));
    EXPECT_FALSE(exportMaterialsCsv(t.session, list, dir.file("missing/list.csv")));
    EXPECT_EQ(t.ui.messageTexts(),
              std::vector<std::string>{cannotWriteFileMessage(dir.file("missing/list.csv"))});
}

}  // namespace
}  // namespace quelmar
