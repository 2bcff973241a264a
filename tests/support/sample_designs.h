// Designs the tests share.
#pragma once

#include <vector>

#include "design/design_record.h"

namespace quelmar::testing {

// A start-up design with the given elements, all of one diameter.
inline DesignRecord designOf(const std::vector<float>& lengths, const std::vector<float>& spacings,
                             float diameter = 0.005f, float frequencyMHz = 299.7925f) {
    DesignRecord d = startUpDesign();
    d.frequencyMHz = frequencyMHz;
    d.elementCount = static_cast<int16_t>(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        d.elementLength[i + 1] = lengths[i];
        d.elementSpacing[i + 1] = spacings[i];
        d.elementDiameter[i + 1] = diameter;
    }
    return d;
}

// The three-element check design: 0.50, 0.47, 0.44 m at 0, 0.2, 0.35 m, 5 mm thick, at the
// frequency where the wavelength is 1 m.
inline DesignRecord threeElementCheck() {
    return designOf({0.50f, 0.47f, 0.44f}, {0, 0.2f, 0.35f});
}

// The two-element check design: 0.50 and 0.48 m at 0 and 0.15 m, 5 mm thick, at 299.7925 MHz.
inline DesignRecord twoElementCheck() {
    return designOf({0.50f, 0.48f}, {0, 0.15f});
}

// The NEC example: a 0.5 m reflector at 0 and a 0.48 m driven element at 0.15 m, both 5 mm
// thick, at 144.1 MHz.
inline DesignRecord twoElementDesign() {
    return designOf({0.5f, 0.48f}, {0, 0.15f}, 0.005f, 144.1f);
}

// Two elements for 10 GHz (0.1668 mm thick, 15.2 and 14.3 mm long, 4.5 mm apart), or the same
// design scaled up by `scale` for a frequency that many times lower.
inline DesignRecord tenGigahertzDesign(float scale = 1) {
    return designOf({0.0152f * scale, 0.0143f * scale}, {0, 0.0045f * scale}, 0.0001668f * scale,
                    10000 / scale);
}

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

// A 13-element Yagi for 144.3 MHz on a 6.7 m boom (3.2 wavelengths), 6 mm elements, spaced as
// long-boom designs space them: about 15.3 dBi, a front-to-back ratio near 18 dB and 3 dB
// beamwidths of about 32 (E) and 34 (H) degrees by NEC 2.
inline DesignRecord thirteenElementYagi() {
    return designOf(
        {1.038f, 0.99f, 0.926f, 0.916f, 0.906f, 0.898f, 0.891f, 0.885f, 0.88f, 0.875f, 0.871f,
         0.867f, 0.863f},
        {0, 0.42f, 0.58f, 0.955f, 1.4f, 1.92f, 2.5f, 3.125f, 3.78f, 4.465f, 5.18f, 5.925f, 6.7f},
        0.006f, 144.3f);
}

// A 3-element Yagi for 14.2 MHz of 25 mm tubes: 10.14, 10.04 and 9.63 m long at 0, 2.03 and
// 4.06 m (the three-element check scaled), about 6.9 dBi in free space.
inline DesignRecord twentyMetreYagi() {
    constexpr float scale = 144.0f / 14.2f;
    return designOf({1.0f * scale, 0.99f * scale, 0.95f * scale}, {0, 0.2f * scale, 0.4f * scale},
                    0.025f, 14.2f);
}

}  // namespace quelmar::testing
