// The fields of a NEC 2 card as the solver reads them: blanks, tabs and commas separate fields,
// and a whole-number field is an optional sign followed by digits.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quelmar {

std::vector<std::string_view> splitCardFields(std::string_view text);

// The value of a whole-number field of at most maxDigits digits; nothing for anything else.
std::optional<long> parseWholeField(std::string_view field, size_t maxDigits);

}  // namespace quelmar
