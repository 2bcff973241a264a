// Designs for tests: a Yagi of any element count with ordered spacings.
#pragma once

#include "design/design_record.h"

namespace quelmar::testing {

// count elements at 144 MHz: reflector 1.04 m, driven element 0.99 m, directors 0.94 m
// shortening by 5 mm each, 0.2 m apart, 6 mm thick.
inline DesignRecord yagiDesign(int count) {
    DesignRecord d = startUpDesign();
    d.frequencyMHz = 144;
    d.elementCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        d.elementSpacing[i] = 0.2f * static_cast<float>(i - 1);
        d.elementLength[i] = i == 1 ? 1.04f : i == 2 ? 0.99f : 0.95f - 0.005f * (i - 3);
        d.elementDiameter[i] = 0.006f;
    }
    return d;
}

}  // namespace quelmar::testing
