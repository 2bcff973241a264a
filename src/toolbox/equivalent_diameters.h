// Toolbox > Effective: the diameter of a round element that behaves like a rectangular bar,
// an L-shaped angle or a folded pair of conductors; and Toolbox > Boom, the boom correction.
#pragma once

namespace quelmar {

struct Session;

// Round equivalents of a rectangular bar and an L-shaped angle of sides a and b (m).
float rectangleDiameter(float a, float b);
float lShapeDiameter(float a, float b);
// Round equivalent of two parallel conductors of diameters d1 and d2 at centre spacing s.
float foldedDiameter(float d1, float d2, float s);

// The boom correction factor for a boom of the given diameter at the frequency, by the
// method of the options (0 NBS, 1 GE3SEK/DL6WU); 1 without a boom.
float boomCorrectionFactor(float boomDiameter, float frequencyMHz, int method);

// The three Effective commands: ask for the sides or diameters, store the result in
// scaleDiameter (the Scale tool's default diameter) and report it. An answer not above 0
// abandons the command and leaves the driven element's diameter in scaleDiameter. The fields
// they change are kept in the design file, so a change marks the design changed.
void rectangleEquivalence(Session& session);
void lShapeEquivalence(Session& session);
void foldedEquivalence(Session& session);

// Toolbox > Boom: asks for the boom diameter (proposing one from the boom length when there is
// no boom yet) and sets the correction factor; 0, an empty answer or Cancel removes the boom.
// A frequency that is not a number above 0 is refused with its message before anything.
void boomCorrection(Session& session);

}  // namespace quelmar
