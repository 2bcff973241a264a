#include "toolbox/dl6wu_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/design_file.h"
#include "design/number_forms.h"

namespace quelmar {
namespace {

double wavelength(float frequencyMHz) {
    return kSpeedOfLightMetresMHz / frequencyMHz;
}

Dl6wuRequest withElements(int elements, float frequencyMHz = 144.3f, float diameter = 0.01f) {
    Dl6wuRequest request;
    request.frequencyMHz = frequencyMHz;
    request.elements = elements;
    request.elementDiameter = diameter;
    request.boomDiameter = 0.025f;
    return request;
}

TEST(Dl6wuGenerator, SpacingsFollowTheProgression) {
    const DesignRecord d = dl6wuDesign(withElements(24));
    const double lambda = wavelength(d.frequencyMHz);
    ASSERT_EQ(d.elementCount, 24);
    EXPECT_EQ(d.elementSpacing[1], 0);
    EXPECT_NEAR(d.elementSpacing[2] / lambda, 0.2, 1e-6);
    EXPECT_NEAR((d.elementSpacing[3] - d.elementSpacing[2]) / lambda, 0.075, 1e-6);
    double previous = 0;
    for (int i = 4; i <= d.elementCount; ++i) {
        const double gap = (d.elementSpacing[i] - d.elementSpacing[i - 1]) / lambda;
        EXPECT_GE(gap, previous - 1e-6) << "director " << i - 2;
        EXPECT_LE(gap, 0.4 + 1e-6) << "director " << i - 2;
        previous = gap;
    }
    EXPECT_NEAR(previous, 0.4, 1e-6);  // the limit is reached
    // The table's cumulative positions (VHF/UHF DX Book, as W4RNL gives them).
    EXPECT_NEAR(dl6wuPositionWavelengths(12), 2.850, 1e-9);
    EXPECT_NEAR(dl6wuPositionWavelengths(19), 5.615, 1e-9);
}

TEST(Dl6wuGenerator, DirectorsTaperForEveryDiameter) {
    for (float diameter : {0.002f, 0.006f, 0.012f, 0.03f}) {
        const DesignRecord d = dl6wuDesign(withElements(24, 144.3f, diameter));
        EXPECT_GT(d.elementLength[1], d.elementLength[2]) << diameter;
        EXPECT_GT(d.elementLength[2], d.elementLength[3]) << diameter;
        for (int i = 4; i <= d.elementCount; ++i)
            EXPECT_LE(d.elementLength[i], d.elementLength[i - 1]) << diameter << " " << i;
        for (int i = 1; i <= d.elementCount; ++i)
            EXPECT_EQ(d.elementDiameter[i], diameter);
    }
    // Thicker elements are shorter.
    EXPECT_LT(dl6wuDesign(withElements(10, 144.3f, 0.02f)).elementLength[5],
              dl6wuDesign(withElements(10, 144.3f, 0.005f)).elementLength[5]);
}

// The DX Book's own 12-element designs for 1/8 inch and 3/16 inch elements (W4RNL's tables of
// the book's dimensions, directors 2 to 10, mm): the diameter correction applied to the 4 mm
// design reproduces them within a millimetre.
TEST(Dl6wuGenerator, DiameterCorrectionMatchesTheBooksOtherTables) {
    const struct {
        float diameter;
        double directorsMm[9];
    } tables[] = {
        {0.003175f, {302.3, 298.9, 295.6, 292.7, 290.2, 288.0, 286.1, 284.4, 282.9}},
        {0.0047625f, {296.7, 292.9, 289.4, 286.3, 283.6, 281.3, 279.2, 277.4, 275.7}},
    };
    for (const auto& table : tables) {
        const DesignRecord d = dl6wuDesign(withElements(12, 432, table.diameter));
        for (int k = 0; k < 9; ++k) {
            EXPECT_NEAR(d.elementLength[k + 4] * 1000, table.directorsMm[k], 1.0)
                << table.diameter << " director " << k + 2;
        }
    }
    // At the table's own diameter the table comes back.
    const DesignRecord own = dl6wuDesign(withElements(12, 432, 0.004f));
    EXPECT_NEAR(own.elementLength[1] * 1000, 340.6, 0.05);
    EXPECT_NEAR(own.elementLength[12] * 1000, 278.8, 0.05);  // director 10
}

TEST(Dl6wuGenerator, BoomLengthGivesTheNearestElementCount) {
    const double lambda = wavelength(144.3f);
    const struct {
        double wavelengths;
        int elements;
    } cases[] = {{0.275, 3}, {2, 10}, {4, 15}, {6, 20}, {7.615, 24}, {7.8, 24}};
    for (const auto& c : cases) {
        Dl6wuRequest request;
        request.boomMetres = static_cast<float>(c.wavelengths * lambda);
        EXPECT_EQ(dl6wuRefusal(request), std::nullopt) << c.wavelengths;
        EXPECT_EQ(dl6wuDesign(request).elementCount, c.elements) << c.wavelengths;
    }
}

TEST(Dl6wuGenerator, ShownLengthsAreCutLengthsForTheMounting) {
    Dl6wuRequest request = withElements(10);
    request.mounting = ElementMounting::Above;
    const DesignRecord above = dl6wuDesign(request);
    request.mounting = ElementMounting::Insulated;
    const DesignRecord insulated = dl6wuDesign(request);
    request.mounting = ElementMounting::Bonded;
    const DesignRecord bonded = dl6wuDesign(request);
    // The boom tool's GE3SEK/DL6WU factor at 144 MHz for 25 mm is about 0.1348 (0.025 m of it).
    EXPECT_NEAR(insulated.boomCorrectionFactor, 0.1348, 0.001);
    EXPECT_FLOAT_EQ(bonded.boomCorrectionFactor, 2 * insulated.boomCorrectionFactor);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(above.elementLength[i], insulated.elementLength[i]);  // stored: no boom
        EXPECT_FLOAT_EQ(shownLength(above, i), above.elementLength[i]);
        EXPECT_NEAR(shownLength(bonded, i) - shownLength(insulated, i),
                    insulated.boomCorrectionFactor * 0.025, 1e-6);
    }
    // Without a boom diameter: the boom tool's proposal for the boom's length.
    request.boomDiameter.reset();
    const DesignRecord proposed = dl6wuDesign(request);
    EXPECT_FLOAT_EQ(proposed.boomDiameter, proposed.elementSpacing[10] / 200 + 0.015f);
}

TEST(Dl6wuGenerator, ImpossibleRequestsAreRefused) {
    const double lambda = wavelength(144.3f);
    auto boom = [&](double metres) {
        Dl6wuRequest r;
        r.boomMetres = static_cast<float>(metres);
        return r;
    };
    auto change = [](Dl6wuRequest r, auto edit) {
        edit(r);
        return r;
    };
    const Dl6wuRequest good = withElements(10);
    const struct {
        Dl6wuRequest request;
        const char* words;
    } cases[] = {
        {boom(0.27 * lambda), "shorter than a 3-element Yagi at 144.3 MHz, which needs 0.571 m"},
        {boom(0), "shorter than a 3-element Yagi"},
        {boom(-1), "shorter than a 3-element Yagi"},
        {boom(NAN), "boom length must be a number"},
        {boom(9 * lambda), "longer than 24 elements"},
        {withElements(2), "from 3 to 24 elements, not 2"},
        {withElements(25), "not 25"},
        {change(good, [](auto& r) { r.elementDiameter = 0; }), "element diameter must be greater"},
        {change(good, [&](auto& r) { r.elementDiameter = static_cast<float>(0.051 * lambda); }),
         "at most 0.05 wavelength (0.104 m at 144.3 MHz)"},
        {change(good, [](auto& r) { r.boomDiameter = 0.0f; }), "boom diameter must be greater"},
        {change(good, [](auto& r) { r.boomDiameter = 0.2f; }), "boom diameter"},
        {change(good, [](auto& r) { r.frequencyMHz = 0; }), "frequency must be a number"},
        {change(good, [](auto& r) { r.frequencyMHz = INFINITY; }), "frequency must be a number"},
        {change(good, [](auto& r) { r.boomMetres = 4.0f; }), "either the boom length or"},
        {change(good, [](auto& r) { r.elements.reset(); }), "either the boom length or"},
    };
    for (const auto& c : cases) {
        const auto refusal = dl6wuRefusal(c.request);
        ASSERT_TRUE(refusal) << c.words;
        EXPECT_NE(refusal->find(c.words), std::string::npos) << *refusal;
        EXPECT_THROW(dl6wuDesign(c.request), std::invalid_argument) << c.words;
    }
    EXPECT_EQ(dl6wuRefusal(good), std::nullopt);
}

TEST(Dl6wuGenerator, TextsSurviveTheDesignFile) {
    const DesignRecord d = dl6wuDesign(withElements(15));
    EXPECT_EQ(d.title, "DL6WU 15-element Yagi for 144.3 MHz");
    EXPECT_NE(d.comments.find("insulated through a 25 mm boom"), std::string::npos) << d.comments;
    const auto back = parseDesignFile(designFileText(d), DesignRecord{}, "x.yag");
    ASSERT_EQ(back.status, DesignFileStatus::Loaded);
    EXPECT_EQ(back.design.title, d.title);
    EXPECT_EQ(back.design.source, d.source);
    EXPECT_EQ(back.design.comments, d.comments);
    EXPECT_EQ(back.design.boomCorrectionFactor, d.boomCorrectionFactor);
}

TEST(Dl6wuGenerator, MountingWords) {
    for (ElementMounting m :
         {ElementMounting::Insulated, ElementMounting::Bonded, ElementMounting::Above}) {
        EXPECT_EQ(mountingNamed(mountingWord(m)), m);
    }
    EXPECT_EQ(mountingNamed("glued"), std::nullopt);
}

}  // namespace
}  // namespace quelmar
