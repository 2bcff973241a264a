// The far field of a Fast MoM solution in the program's two pattern planes: the E plane (the
// plane of the elements) and the H plane (across the elements, through the boom), from the
// forward direction (along the boom towards the last element, 0 degrees) to the back (180).
// Both planes are symmetric about the boom, so these angles hold the whole cut.
#pragma once

#include <array>
#include <complex>
#include <vector>

#include "mom/mom_solver.h"

namespace quelmar {

// The level of a direction the currents send no power into.
inline constexpr double kMomNoPowerDbi = -999.99;

struct MomPattern {
    double stepDegrees = 0;
    // Power gain in dBi (input power, so the wire's losses are in it) at j x stepDegrees from
    // the forward direction, for every such angle up to 180 degrees.
    std::vector<double> eDbi;
    std::vector<double> hDbi;
};

// Fills both planes at the given angle step (degrees, above 0 and at most 180). Reuses the
// pattern's room, so a loop over solutions at one step allocates nothing after the first. False,
// leaving the pattern empty, when the solution was refused or the step is not such a number.
bool momPatternPlanes(const MomSolution& solution, double stepDegrees, MomPattern& pattern);

// The far field of a solution in any direction, for patterns over the whole sphere: each
// element's current moments are worked out once, and each direction then costs a short series
// per element.
class MomFarField {
  public:
    // Not usable when the solution was refused or took no power.
    explicit MomFarField(const MomSolution& solution);

    bool usable() const { return !elements_.empty(); }
    // The power gain (a ratio; input power, so the wires' losses are in it) towards the unit
    // vector (ux, uy, uz) of the deck's frame: the elements along x, the boom along y. The
    // elements all lie in the plane z = 0, so uz enters only through ux and uy. 0 when not usable.
    double powerGain(double ux, double uy) const;

    static constexpr int kMaxTerms = 48;

  private:
    struct Element {
        double position = 0;  // m along the boom
        int terms = 0;
        std::array<std::complex<double>, kMaxTerms> moment{};
    };
    std::vector<Element> elements_;
    double waveNumber_ = 0;
    double gainScale_ = 0;
};

}  // namespace quelmar
