// Toolbox > Scale: the design redesigned for another frequency and element diameter.
#pragma once

#include <optional>

namespace quelmar {

struct Session;

enum class ScalingMethod { Lawson, Dl6wu };

// One element's new length when it moves from the wavelength oldWavelength and the diameter
// oldDiameter to newWavelength and newDiameter, keeping its electrical behaviour; nothing when
// the method cannot compute it (a division by 0, a logarithm of a number not above 0, a result
// that is not a finite length above 0).
std::optional<float> scaledLength(ScalingMethod method, float length, float oldDiameter,
                                  float oldWavelength, float newWavelength, float newDiameter);

// Asks for the new frequency and element diameter, then gives every element the new diameter,
// a length by the options' scaling method and a position scaled with the wavelength, and
// calculates the design; the design is then marked changed. Input for which an element cannot
// be scaled, or a design frequency that is not a number above 0, is refused with a message before
// anything changes.
void scaleDesign(Session& session);

}  // namespace quelmar
