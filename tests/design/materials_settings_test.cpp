#include "design/materials_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quelmar {
namespace {

TEST(MaterialsSettings, FileRoundTripAndBadLines) {
    MaterialsSettings settings;
    settings.overhang = 0;
    settings.stockLength = 4.5;
    settings.kerfMillimetres = 1.5;
    const std::string text = materialsSettingsText(settings);
    EXPECT_EQ(text, "QUELMAR MATERIALS\r\nOverhang 0\r\nStock 4.5\r\nKerf 1.5\r\n");
    EXPECT_EQ(parseMaterialsSettings(text), settings);

    const MaterialsSettings defaults;
    EXPECT_EQ(parseMaterialsSettings("Overhang 0.1\nStock 3\n"), defaults);  // no header
    const MaterialsSettings kept = parseMaterialsSettings(
        "QUELMAR MATERIALS\nOverhang -1\nStock 0\nKerf abc\nColour 3\nStock\n");
    EXPECT_EQ(kept, defaults);
    EXPECT_EQ(parseMaterialsSettings("QUELMAR MATERIALS\nKerf 0\n").kerfMillimetres, 0);

    testing::TempDir dir;
    EXPECT_EQ(readMaterialsSettings(dir.path()), defaults);
    ASSERT_TRUE(writeMaterialsSettings(dir.path(), settings));
    EXPECT_EQ(readMaterialsSettings(dir.path()), settings);
    EXPECT_FALSE(writeMaterialsSettings("", settings));
}

}  // namespace
}  // namespace quelmar
