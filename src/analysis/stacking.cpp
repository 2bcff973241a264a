#include "analysis/stacking.h"

#include <algorithm>
#include <cmath>

#include "design/number_forms.h"
#include "nec/engine_output.h"

namespace quelmar {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr double kThreeDb = 3;
// The most wavelengths a spacing may have: the limit of a design's own dimensions.
constexpr double kMaxSpacingWavelengths = 1000;
// Two wires may come no nearer than this many times the sum of their radii (the engine's rule).
constexpr double kClosestApproachInRadii = 1.5;
constexpr double kCurveFirst = 0.5;
constexpr double kCurveLast = 3.0;
constexpr double kCurveStep = 0.25;

double wavelengthOf(double frequencyMHz) {
    return kSpeedOfLightMetresMHz / frequencyMHz;
}

std::string metres(double value) {
    return bareForm(static_cast<float>(value)) + " m";
}

// The direction of a cut at an angle (degrees) from the forward direction.
void cutDirection(PatternPlane plane, double angleDegrees, double& theta, double& phi) {
    if (plane == PatternPlane::E) {
        theta = kPi / 2;
        phi = (90 + angleDegrees) * kDegree;
    } else {
        theta = (90 - angleDegrees) * kDegree;
        phi = kPi / 2;
        if (theta < 0) {  // over the zenith: the other half of the plane
            theta = -theta;
            phi += kPi;
        }
    }
}

}  // namespace

bool usesHorizontalSpacing(const StackLayout& layout) {
    return layout.arrangement != StackArrangement::Vertical;
}

bool usesVerticalSpacing(const StackLayout& layout) {
    return layout.arrangement != StackArrangement::Horizontal;
}

std::optional<std::string> stackLayoutFault(const DesignRecord& design, const StackLayout& layout) {
    if (layout.bays != 2 && layout.bays != 4) return "A stack has 2 or 4 bays.";
    if (layout.arrangement == StackArrangement::Box && layout.bays != 4) {
        return "A 2 x 2 box has 4 bays.";
    }
    const double wavelength = wavelengthOf(design.frequencyMHz);
    float longest = 0;
    float thickest = 0;
    for (int i = 1; i <= design.elementCount && i <= kMaxElements; ++i) {
        longest = std::max(longest, design.elementLength[i]);
        thickest = std::max(thickest, design.elementDiameter[i]);
    }
    // Wires of neighbouring bays: their ends (side by side) or their axes (one above the other)
    // must keep the engine's distance.
    const double clearance = kClosestApproachInRadii * thickest;
    struct Spacing {
        bool used;
        double value;
        const char* name;
        double least;
    };
    const Spacing spacings[] = {
        {usesHorizontalSpacing(layout), layout.horizontalSpacing, "side-by-side",
         longest + clearance},
        {usesVerticalSpacing(layout), layout.verticalSpacing, "vertical", clearance},
    };
    for (const Spacing& s : spacings) {
        if (!s.used) continue;
        if (!(s.value > 0) || !std::isfinite(s.value)) {
            return std::string("The ") + s.name + " spacing must be a number greater than 0 m.";
        }
        if (s.value > kMaxSpacingWavelengths * wavelength) {
            return std::string("The ") + s.name + " spacing must be at most 1000 wavelengths (" +
                   metres(kMaxSpacingWavelengths * wavelength) + ").";
        }
        if (s.value <= s.least) {
            return std::string("At a ") + s.name + " spacing of " + metres(s.value) +
                   " the elements of neighbouring bays would touch: it must be more than " +
                   metres(s.least) + ".";
        }
    }
    return std::nullopt;
}

std::vector<BayPlace> bayPlaces(const StackLayout& layout) {
    std::vector<BayPlace> places;
    const double h = layout.horizontalSpacing;
    const double v = layout.verticalSpacing;
    switch (layout.arrangement) {
        case StackArrangement::Vertical:
            for (int b = 0; b < layout.bays; ++b)
                places.push_back({0, (b - (layout.bays - 1) / 2.0) * v});
            break;
        case StackArrangement::Horizontal:
            for (int b = 0; b < layout.bays; ++b)
                places.push_back({(b - (layout.bays - 1) / 2.0) * h, 0});
            break;
        case StackArrangement::Box:
            for (double z : {v / 2, -v / 2})
                for (double x : {-h / 2, h / 2})
                    places.push_back({x, z});
            break;
    }
    return places;
}

double dl6wuStackingDistance(double wavelengthMetres, double beamwidthDegrees) {
    return wavelengthMetres / (2 * std::sin(beamwidthDegrees * kDegree / 2));
}

PatternCurve principalCut(PatternPlane plane,
                          const std::function<double(double theta, double phi)>& gainDbiAt) {
    PatternCurve cut(kCutDirections);
    for (int a = 0; a < kCutDirections; ++a) {
        double theta = 0;
        double phi = 0;
        cutDirection(plane, a, theta, phi);
        cut[static_cast<size_t>(a)] = gainDbiAt(theta, phi);
    }
    return cut;
}

std::optional<double> sphereBeamwidthDegrees(const SpherePattern& pattern, PatternPlane plane) {
    // Walks the plane in tenths of a degree from forward; the crossing lies between two of them,
    // where the level is taken to change linearly in dB.
    constexpr double kStep = 0.1;
    auto levelDb = [&](double angle) {
        double theta = 0;
        double phi = 0;
        cutDirection(plane, angle, theta, phi);
        return 10 * std::log10(std::max(pattern.powerGainAt(theta, phi), 1e-300));
    };
    const double forward = levelDb(0);
    double before = forward;
    for (double angle = kStep; angle <= 180 + 1e-9; angle += kStep) {
        const double level = levelDb(angle);
        if (forward - level >= kThreeDb) {
            const double fraction = (forward - kThreeDb - before) / (level - before);
            return 2 * (angle - kStep + fraction * kStep);
        }
        before = level;
    }
    return std::nullopt;
}

std::optional<StackOptimum> stackOptimum(const SpherePattern& single, double frequencyMHz,
                                         StackArrangement arrangement) {
    const auto widthE = sphereBeamwidthDegrees(single, PatternPlane::E);
    const auto widthH = sphereBeamwidthDegrees(single, PatternPlane::H);
    const bool side = arrangement != StackArrangement::Vertical;
    const bool above = arrangement != StackArrangement::Horizontal;
    if ((side && !widthE) || (above && !widthH)) return std::nullopt;
    StackOptimum optimum;
    optimum.beamwidthE = widthE.value_or(0);
    optimum.beamwidthH = widthH.value_or(0);
    const double wavelength = wavelengthOf(frequencyMHz);
    if (side) optimum.horizontalSpacing = dl6wuStackingDistance(wavelength, *widthE);
    if (above) optimum.verticalSpacing = dl6wuStackingDistance(wavelength, *widthH);
    return optimum;
}

MultipliedStack::MultipliedStack(const SpherePattern& single, std::vector<BayPlace> bays,
                                 double waveNumber, double integrationStep)
    : single_(single), bays_(std::move(bays)), waveNumber_(waveNumber) {
    // Both powers over the sphere on one grid: the single antenna's, and the product's.
    const SpherePattern grid = sphereGrid(integrationStep);
    const std::vector<double> weights = sphereRowWeights(grid);
    double singlePower = 0;
    double productPower = 0;
    for (int t = 0; t < grid.thetaCount; ++t) {
        const double theta = t * integrationStep * kDegree;
        double singleRow = 0;
        double productRow = 0;
        for (int p = 0; p < grid.phiCount; ++p) {
            const double phi = p * integrationStep * kDegree;
            const double gain = single_.powerGainAt(theta, phi);
            singleRow += gain;
            productRow += gain * arrayFactor(theta, phi);
        }
        singlePower += weights[static_cast<size_t>(t)] * singleRow;
        productPower += weights[static_cast<size_t>(t)] * productRow;
    }
    scale_ = productPower > 0 ? singlePower / productPower : 0;
    const double bays2 = static_cast<double>(bays_.size() * bays_.size());
    gainIncreaseDb_ = 10 * std::log10(bays2 * scale_);
}

double MultipliedStack::arrayFactor(double theta, double phi) const {
    const double ux = std::sin(theta) * std::cos(phi);
    const double uz = std::cos(theta);
    double re = 0;
    double im = 0;
    for (const BayPlace& bay : bays_) {
        const double phase = waveNumber_ * (bay.x * ux + bay.z * uz);
        re += std::cos(phase);
        im += std::sin(phase);
    }
    return re * re + im * im;
}

double MultipliedStack::gainDbiAt(double theta, double phi) const {
    const double gain = single_.powerGainAt(theta, phi) * arrayFactor(theta, phi) * scale_;
    if (!(gain > 0)) return kNoPowerDbi;
    return std::max(10 * std::log10(gain), kNoPowerDbi);
}

int stackSegments(const DesignRecord& design, int bays, int16_t segments) {
    return bays * design.elementCount * segments;
}

std::optional<std::string> stackSegmentsFault(const DesignRecord& design, int bays,
                                              int16_t segments) {
    const int total = stackSegments(design, bays, segments);
    if (total <= kMaxEngineSegments) return std::nullopt;
    return "The stack has " + std::to_string(total) + " segments; the NEC 2 engine takes at most " +
           std::to_string(kMaxEngineSegments) + ". Choose fewer segments per element.";
}

NecStackRun necStack(const DesignRecord& design, const ProgramOptions& options,
                     const std::vector<BayPlace>& bays, bool withCuts, const EngineAccess& engine) {
    NecStackRun run;
    ArrayDeckRequest request;
    request.segments = options.necSegments;
    request.bays = bays;
    // Forward and backward, then the two principal cuts from forward to back.
    PatternCut axis;
    axis.thetaCount = 1;
    axis.phiCount = 2;
    axis.phiStep = 180;
    request.cuts = {axis};
    if (withCuts) {
        PatternCut e;
        e.phiCount = kCutDirections;
        e.phiStep = 1;
        PatternCut h;
        h.thetaCount = kCutDirections;
        h.thetaStep = -1;  // upwards from the horizon
        request.cuts.push_back(e);
        request.cuts.push_back(h);
    }
    EngineDeckRun deckRun = runDeckInPrivateFolder(engine, arrayDeckText(design, options, request),
                                                   DeckFailureReport::NameTheFile);
    run.stopped = deckRun.stopped;
    run.messages = deckRun.messages;
    if (!deckRun.output) return run;
    const EngineOutput output = readEngineOutput(*deckRun.output, arrayDeckLayout(request));
    if (!output.complete) {
        run.messages.push_back(kNecDataProblem);
        return run;
    }
    const EngineRecord& record = output.records.front();
    NecStack stack;
    stack.gainDbi = record.gainsDbi[0];
    stack.frontToBackDb = record.gainsDbi[0] - record.gainsDbi[1];
    stack.bayImpedances.emplace_back(record.zinReal, record.zinImag);
    for (const auto& source : record.moreSources)
        stack.bayImpedances.emplace_back(source.real, source.imag);
    if (withCuts) {
        const auto first = record.gainsDbi.begin() + 2;
        stack.cutE.assign(first, first + kCutDirections);
        stack.cutH.assign(first + kCutDirections, first + 2 * kCutDirections);
    }
    run.stack = std::move(stack);
    return run;
}

std::vector<double> stackCurveWavelengths() {
    std::vector<double> points;
    for (double d = kCurveFirst; d <= kCurveLast + 1e-9; d += kCurveStep)
        points.push_back(d);
    return points;
}

}  // namespace quelmar
