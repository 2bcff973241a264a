// Toolbox > Effective: the diameter of a round element that behaves like a rectangular bar,
// an L-shaped angle or a folded pair of conductors; and Toolbox > Boom, the boom correction.
#pragma once

namespace quelmar {

// Round equivalents of a rectangular bar and an L-shaped angle of sides a and b (m).
float rectangleDiameter(float a, float b);
float lShapeDiameter(float a, float b);
// Round equivalent of two parallel conductors of diameters d1 and d2 at centre spacing s.
float foldedDiameter(float d1, float d2, float s);

// The boom correction factor for a boom of the given diameter at the frequency, by the
// method of the options (0 NBS, 1 GE3SEK/DL6WU); 1 without a boom.
float boomCorrectionFactor(float boomDiameter, float frequencyMHz, int method);

// The boom diameter the boom tool proposes for a boom of the given length (m): a 200th of the
// length plus 15 mm.
float proposedBoomDiameter(float boomLength);

}  // namespace quelmar
