// Any text to the number readers, and any value to the number forms: no crash, no NaN shown,
// and a plain-form value reads back to the same 7 digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "design/number_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    std::string text(reinterpret_cast<const char*>(data), size);
    double leading = leadingNumber(text);
    if (!std::isfinite(leading)) std::abort();
    auto field = parseNumberField(text);
    if (field && !std::isfinite(*field)) std::abort();
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        std::string plain = plainForm(value);
        if (plain.find("nan") != std::string::npos || plain.find("inf") != std::string::npos) {
            std::abort();
        }
        if (std::isfinite(value)) {
            auto back = parseNumberField(plain.substr(plain[0] == ' ' ? 1 : 0));
            if (!back || plainForm(static_cast<float>(*back)) != plain) std::abort();
        }
        std::string pattern = text.substr(sizeof(float), 12);
        patternForm(value, pattern);
    }
    return 0;
}
