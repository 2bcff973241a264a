// Toolbox > Scale: the design redesigned for another frequency and element diameter.
#pragma once

#include <optional>
#include <string>

#include "design/design_record.h"

namespace quelmar {

// The title of the Scale prompts.
inline constexpr const char* kScaleTitle = "SCALE PARAMETERS";

enum class ScalingMethod { Lawson, Dl6wu };

// The method the options' scalingMethod names (0 Lawson, anything else DL6WU).
inline ScalingMethod scalingMethodOf(int option) {
    return option == 0 ? ScalingMethod::Lawson : ScalingMethod::Dl6wu;
}

// One element's new length when it moves from the wavelength oldWavelength and the diameter
// oldDiameter to newWavelength and newDiameter, keeping its electrical behaviour; nothing when
// the method cannot compute it (a division by 0, a logarithm of a number not above 0, a result
// that is not a finite length above 0).
std::optional<float> scaledLength(ScalingMethod method, float length, float oldDiameter,
                                  float oldWavelength, float newWavelength, float newDiameter);

// The design at newFrequencyMHz with every element of newDiameter: each element's length by the
// method, its position scaled with the wavelength, and the new frequency; nothing else changes.
// The refusal names the first element that cannot be scaled (a diameter of 0 or below, or no
// valid length), in the message the Scale tool shows; the design is then empty.
struct ScaledDesign {
    std::optional<DesignRecord> design;
    std::string refusal;
};
ScaledDesign scaledDesign(const DesignRecord& design, float newFrequencyMHz, float newDiameter,
                          ScalingMethod method);

}  // namespace quelmar
