#include "design/text_encoding.h"

#include <gtest/gtest.h>

namespace quelmar {
namespace {

TEST(TextEncoding, DesignTextsAndAnswers) {
    struct Case {
        std::string latin1;  // a design's text
        std::string shown;   // the same in the system's encoding
    };
    const Case cases[] = {
        {"Yagi 2m", "Yagi 2m"},
        {"J\xF6rg's \xB5-beam", "J\xC3\xB6rg's \xC2\xB5-beam"},
        {"\xFF\x80", "\xC3\xBF\xC2\x80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownDesignText(c.latin1), c.shown) << c.latin1;
        EXPECT_EQ(designTextFromAnswer(c.shown), c.latin1) << c.latin1;
    }
    // Characters beyond Latin-1 have no byte in a design's text; bytes that are not UTF-8 are
    // kept as they are.
    EXPECT_EQ(designTextFromAnswer("\xD0\x96uk \xE2\x82\xAC \xF0\x9F\x93\xA1"), "?uk ? ?");
    EXPECT_EQ(designTextFromAnswer("J\xF6rg \xC3"), "J\xF6rg \xC3");
}

}  // namespace
}  // namespace quelmar
