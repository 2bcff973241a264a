#include "design/text_encoding.h"

namespace quelmar {

std::string shownDesignText(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string designTextFromAnswer(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        size_t length = 0;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        if (c >= 0xE0 && c <= 0xEF) length = 3;
        if (c >= 0xF0 && c <= 0xF4) length = 4;
        bool wellFormed = c >= 0x80 && length > 0 && i + length <= utf8.size();
        for (size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!wellFormed) {
            latin1 += utf8[i];  // ASCII, or a byte that is Latin-1 already
            ++i;
            continue;
        }
        // Only U+0080 to U+00FF (lead bytes C2 and C3) have a Latin-1 character.
        const unsigned next = static_cast<unsigned char>(utf8[i + 1]) & 0x3F;
        latin1 += c <= 0xC3 ? static_cast<char>(((c & 0x1F) << 6) | next) : '?';
        i += length;
    }
    return latin1;
}

}  // namespace quelmar
