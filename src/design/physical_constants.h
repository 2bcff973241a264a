// The physical and mathematical constants of every calculation.
#pragma once

namespace quelmar {

// Pi as the program calculates with it, rounded to ten figures. The figures the program shows
// and writes (the Classic model's impedances, the patterns and their plots, the match
// dimensions, the CSV angles) are computed with this value, so it stays as it is.
inline constexpr double kPi = 3.141592654;
inline constexpr double kTwoPi = 6.283185308;  // exactly 2 kPi
inline constexpr float kPiSingle = 3.141592654f;

// Pi to the precision of a double, where no figure depends on the rounding above (the Smith
// chart's circles).
inline constexpr double kFullPi = 3.14159265358979323846;

// The speed of light as the program takes it: the wavelength in metres of a frequency in MHz is
// this over the frequency.
inline constexpr double kSpeedOfLightMetresMHz = 299.7925;

// The speed of light to all its figures, in m/us (= m MHz), where a check rather than a figure
// depends on it (the engine's segment-length check).
inline constexpr double kExactSpeedOfLightMetresMHz = 299.792458;

// The gain of a half-wave dipole over an isotropic radiator: dBi = dBd + 2.15, in double where
// the Classic model and the options convert and in single precision where the engine's figures
// are converted.
inline constexpr double kDipoleGainDb = 2.15;
inline constexpr float kDipoleGainDbi = 2.15f;

}  // namespace quelmar
