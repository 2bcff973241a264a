// The DL6WU generator and the library of designs computed with the real engine program and nec2c:
// their gains against the published ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "commands/design_commands.h"
#include "commands/design_sources.h"
#include "design/design_file.h"
#include "support/programs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

// A session whose model for the basic calculation is NEC 2, run by the built engine program, with
// the built library beside it.
struct NecSession {
    NecSession() {
        std::filesystem::create_symlink(testing::binDir() + "lumnec2", appDir.file("lumnec2"));
        t.session.appDir = appDir.path();
        t.session.shareDir = testing::binDir();
        t.session.options.basicCalcModel = 1;
    }
    testing::TempDir appDir;
    testing::TestSession t;
};

// For 144.3 MHz and booms of 2, 4 and 6 wavelengths: the gains NEC models of the DL6WU series
// give (DL6WU's gain curve, about 11.9, 14.0 and 15.5 dBd), within a dB; a good front-to-back
// ratio; the driven element resonated.
TEST(BuildersNec, Dl6wuGainRisesWithTheBoom) {
    const struct {
        double wavelengths;
        int elements;
        float publishedDbd;
    } cases[] = {{2, 10, 11.9f}, {4, 15, 14.0f}, {6, 20, 15.5f}};
    float lastGain = 0;
    for (const auto& c : cases) {
        NecSession nec;
        Dl6wuRequest request;
        request.frequencyMHz = 144.3f;
        request.boomMetres = static_cast<float>(c.wavelengths * 299.7925 / 144.3);
        request.elementDiameter = 0.01f;
        request.boomDiameter = 0.025f;
        ASSERT_TRUE(generateDl6wuDesign(nec.t.session, request));
        const DesignRecord& d = nec.t.session.design;
        EXPECT_TRUE(nec.t.ui.messages.empty()) << nec.t.ui.messages.front().text;
        ASSERT_EQ(d.lastModelName, "Nec 2");
        EXPECT_EQ(d.elementCount, c.elements);
        EXPECT_NEAR(d.gainDb, c.publishedDbd, 1.0) << c.wavelengths;
        EXPECT_GT(d.gainDb, lastGain) << c.wavelengths;
        EXPECT_GE(d.frontToBackDb, 14) << c.wavelengths;
        EXPECT_LE(std::fabs(d.zinImag), 5) << c.wavelengths;
        EXPECT_TRUE(nec.t.session.designDirty);
        EXPECT_EQ(d.filePath, "NONE");
        lastGain = d.gainDb;
    }
}

// The gain a library design's comments give as published: the first figure in dBd after
// "Published".
std::optional<float> publishedGain(const std::string& comments) {
    static const std::regex figure(R"(Published[^;]*?([0-9]+\.[0-9]+) dBd)");
    std::smatch match;
    if (!std::regex_search(comments, match, figure)) return std::nullopt;
    return std::stof(match[1].str());
}

// Every shipped design loads, computes with NEC 2 within half a dB of its published gain (the
// NBS designs: their measured gains) and comes back the same through a save.
TEST(BuildersNec, LibraryDesignsMatchTheirPublishedGains) {
    NecSession nec;
    const auto entries = shippedDesigns(nec.t.session);
    ASSERT_GE(entries.size(), 11u);
    int nbs = 0;
    for (const LibraryEntry& entry : entries) {
        Session& session = nec.t.session;
        ASSERT_TRUE(openShippedDesign(session, entry)) << entry.name;
        ASSERT_EQ(session.design.lastModelName, "Nec 2") << entry.name;
        EXPECT_NE(session.design.source, "NONE") << entry.name;
        const auto published = publishedGain(session.design.comments);
        ASSERT_TRUE(published) << entry.name << ": " << session.design.comments;
        EXPECT_NEAR(session.design.gainDb, *published, 0.5) << entry.name;
        if (entry.name.starts_with("nbs688-")) ++nbs;

        const std::string saved = nec.appDir.file(entry.name + ".yag");
        ASSERT_TRUE(saveDesignToFile(session, saved));
        const auto back = loadDesignFile(saved, DesignRecord{});
        ASSERT_EQ(back.status, DesignFileStatus::Loaded);
        EXPECT_EQ(designFileText(back.design), designFileText(session.design)) << entry.name;
    }
    EXPECT_EQ(nbs, 6);
    EXPECT_TRUE(nec.t.ui.messages.empty()) << nec.t.ui.messages.front().text;
}

}  // namespace
}  // namespace quelmar
