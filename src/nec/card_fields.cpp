#include "nec/card_fields.h"

namespace quelmar {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

}  // namespace

std::vector<std::string_view> splitCardFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

std::optional<long> parseWholeField(std::string_view field, size_t maxDigits) {
    size_t i = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    if (i == field.size() || field.size() - i > maxDigits) return std::nullopt;
    long value = 0;
    for (size_t j = i; j < field.size(); ++j) {
        if (field[j] < '0' || field[j] > '9') return std::nullopt;
        value = value * 10 + (field[j] - '0');
    }
    return field[0] == '-' ? -value : value;
}

}  // namespace quelmar
