// The Fast MoM model against the real nec2c on a table of designs: 2 to 24 elements, 14 MHz to
// 1.3 GHz, thin and fat elements, lossless and aluminium, the six NBS Yagis and a design that
// fires backwards. Every nec2c run reads the program's own NEC 2 deck (necDeckText), so both
// models see the same geometry; the figures are compared at the design frequency, across a
// 51-point band (one deck each) and in both pattern planes.
//
// Tolerances: forward gain 0.15 dB; input resistance and reactance each 2 ohms or 3 %, whichever
// is larger; efficiency 0.5 % (points); front-to-back ratio 1 dB where nec2c's is 25 dB or less,
// 3 dB above that; pattern levels 0.5 dB wherever nec2c's level is within 25 dB of its peak in
// that plane; 3 dB beamwidths 1 degree. At the design frequency the reference is the range nec2c
// gives between 21 and 33 segments per element (it moves with its segment count), widened by the
// tolerance; across the band and in the patterns it is nec2c with 21 segments (a second band at
// 33 segments would triple nec2c's time, the bulk of this test's).
//
// Fat elements. Where the deck asks for nec2c's extended kernel (a segment no longer than four
// diameters: the NBS Yagis, d = 0.0085 wavelengths, and the 20 mm 2 m design), MoM and nec2c
// part beyond those tolerances, and MoM is the one nearer the truth. The truth here is the
// thin-wire model with the exact kernel (current and field both on the surface), which MoM can
// also solve (MomKernel::Exact): on NBS 0.8 wavelengths at 144.2 MHz it settles at
// 17.0 - j4.3, -j4.0, -j3.9 ohms and 14.23, 14.13, 14.08 dB front-to-back with 31, 45 and 63
// modes, and MoM's automatic 15 modes give 17.1 - j4.0 ohms and 14.1 dB. nec2c gives -j1.4 and
// 13.3 dB with 21 segments and stays between -j0.5 and -j1.8, 13.0 and 13.5 dB up to 121
// segments: its extended kernel does not approach the exact one. Across the bands the same holds
// (NBS 4.2 wavelengths at 1328.4 MHz: MoM 15.25 dBi, the exact kernel 15.25 dBi, nec2c 14.74 dBi;
// NBS 2.2 wavelengths at 427.8 MHz: X -14.4, -14.3 and -12.3 ohms). So for these designs the test
// holds MoM to the tolerances against the exact kernel (31 modes, at the design frequency
// and across the band), and to the wider kFatElements tolerances below against nec2c.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "design/number_forms.h"
#include "design/program_options.h"
#include "engine/solver_output.h"
#include "mom/mom_far_field.h"
#include "mom/mom_solver.h"
#include "nec/nec_deck.h"
#include "platform/child_process.h"
#include "support/programs.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;

const double kAluminium = conductivityOfEntry("Aluminium");  // S/m, the options' entry
constexpr int kBandSteps = 50;                               // 51 frequencies
constexpr double kPatternStep = 0.75;                        // the deck's 241-point cuts

struct Tolerances {
    double gainDb = 0.15;
    double ohms = 2;
    double ohmsFraction = 0.03;
    double efficiencyPercent = 0.5;
    double frontToBackDb = 1;
    double highFrontToBackDb = 3;  // where nec2c's ratio is above 25 dB
    double patternDb = 0.5;
    double beamwidthDegrees = 1;
};

// Against nec2c where the deck uses its extended kernel (see above): the largest departures
// measured between the two, with a margin of about a third. Above 25 dB a front-to-back ratio is
// the depth of a null in the back, whose frequency the two kernels place a little apart: near the
// null one of them may read 40 dB and the other 55.
constexpr Tolerances kFatElements = {.gainDb = 0.7,
                                     .ohms = 7,
                                     .ohmsFraction = 0.12,
                                     .efficiencyPercent = 0.5,
                                     .frontToBackDb = 4,
                                     .highFrontToBackDb = 16,
                                     .patternDb = 4.5,
                                     .beamwidthDegrees = 2.5};

struct AccuracyCase {
    std::string name;
    DesignRecord design;
    double conductivity = 0;      // S/m, 0 lossless
    double bandFraction = 0.025;  // the band is the design frequency +- this fraction
};

// Lengths (m) as the deck writes them: half-lengths and positions to 0.1 mm, so that nec2c reads
// exactly the geometry the design holds.
float deckExact(double metres) {
    return static_cast<float>(std::round(metres * 1e4) / 1e4);
}

DesignRecord designOf(double frequencyMHz, const std::vector<double>& lengths,
                      const std::vector<double>& positions, double diameter) {
    DesignRecord d = startUpDesign();
    d.frequencyMHz = static_cast<float>(frequencyMHz);
    d.elementCount = static_cast<int16_t>(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        d.elementLength[i + 1] = 2 * deckExact(lengths[i] / 2);
        d.elementSpacing[i + 1] = deckExact(positions[i]);
        d.elementDiameter[i + 1] = static_cast<float>(diameter);
    }
    return d;
}

// One of the six Yagis of NBS Technical Note 688 (P. P. Viezbicke, "Yagi Antenna Design", 1976,
// table 1): element diameter 0.0085 wavelengths, the reflector 0.2 wavelengths behind the driven
// element, the directors at equal spacing. The note gives no driven-element length (it used a
// folded dipole); a straight one trimmed near resonance stands in for it.
DesignRecord nbsYagi(double frequencyMHz, double reflector, double driven,
                     const std::vector<double>& directors, double spacing) {
    const double wavelength = kSpeedOfLightMetresMHz / frequencyMHz;
    std::vector<double> lengths = {reflector * wavelength, driven * wavelength};
    std::vector<double> positions = {0, 0.2 * wavelength};
    for (size_t i = 0; i < directors.size(); ++i) {
        lengths.push_back(directors[i] * wavelength);
        positions.push_back((0.2 + spacing * static_cast<double>(i + 1)) * wavelength);
    }
    return designOf(frequencyMHz, lengths, positions, 0.0085 * wavelength);
}

void PrintTo(const AccuracyCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<AccuracyCase> accuracyCases() {
    std::vector<AccuracyCase> cases;
    auto add = [&](std::string name, DesignRecord design, double conductivity) {
        AccuracyCase c;
        c.name = std::move(name);
        c.design = std::move(design);
        c.conductivity = conductivity;
        cases.push_back(c);
        return &cases.back();
    };
    add("TwoElementsWire14MHz", designOf(14.15, {10.64, 10.10}, {0, 2.6}, 0.002), 0);
    add("ThreeElementsTubes14MHzAluminium", designOf(14.1, {10.9, 10.2, 9.6}, {0, 3.2, 6.8}, 0.03),
        kAluminium);
    add("Nbs04Lambda50MHz", nbsYagi(50.1, 0.482, 0.449, {0.424}, 0.2), 0);
    add("Nbs08Lambda144MHzAluminium", nbsYagi(144.2, 0.482, 0.444, {0.428, 0.424, 0.428}, 0.2),
        kAluminium);
    add("Nbs12Lambda222MHz", nbsYagi(222.1, 0.482, 0.444, {0.428, 0.420, 0.420, 0.428}, 0.25), 0);
    add("Nbs22Lambda432MHzAluminium",
        nbsYagi(432.1, 0.482, 0.445,
                {0.432, 0.415, 0.407, 0.398, 0.390, 0.390, 0.390, 0.390, 0.398, 0.407}, 0.2),
        kAluminium);
    add("Nbs32Lambda144MHz",
        nbsYagi(144.3, 0.482, 0.444,
                {0.428, 0.420, 0.407, 0.398, 0.394, 0.390, 0.386, 0.386, 0.386, 0.386, 0.386, 0.386,
                 0.386, 0.386, 0.386},
                0.2),
        0);
    add("Nbs42Lambda1296MHz",
        nbsYagi(1296, 0.475, 0.439,
                {0.424, 0.424, 0.420, 0.407, 0.403, 0.398, 0.394, 0.390, 0.390, 0.390, 0.390, 0.390,
                 0.390},
                0.308),
        0);
    {
        std::vector<double> lengths;
        std::vector<double> positions;
        for (int i = 1; i <= 24; ++i) {
            lengths.push_back(i == 1 ? 1.04 : i == 2 ? 0.99 : 0.95 - 0.005 * (i - 3));
            positions.push_back(0.2 * (i - 1));
        }
        add("TwentyFourElements144MHz", designOf(144, lengths, positions, 0.006), 0);
    }
    {
        // Directors longer than the driven element: their currents lead instead of lag, and the
        // beam points back over the reflector (nec2c: -1.96 dBi forwards, 6.7 dB more backwards).
        const double wavelength = kSpeedOfLightMetresMHz / 1296;
        std::vector<double> lengths;
        std::vector<double> positions;
        for (int i = 1; i <= 12; ++i) {
            lengths.push_back((i == 1 ? 0.49 : i == 2 ? 0.47 : 0.46) * wavelength);
            positions.push_back(i == 1 ? 0 : (0.2 + 0.25 * (i - 2)) * wavelength);
        }
        add("TwelveElementsBackwards1296MHz", designOf(1296, lengths, positions, 0.004), 0);
    }
    // A 2 m design of 20 mm tubes; the band is the 2 m band and a little more (its gain falls
    // off steeply above 146 MHz, where a small shift of the directors' resonance is many ohms).
    add("SixElementsFat144MHzAluminium",
        designOf(144.2, {1.00, 0.96, 0.92, 0.91, 0.90, 0.89}, {0, 0.35, 0.6, 1.0, 1.45, 1.95},
                 0.020),
        kAluminium)
        ->bandFraction = 0.015;
    return cases;
}

// A nec2c run of the program's deck.
struct NecFigures {
    std::vector<SolverRecord> records;
    std::vector<double> frequencies;  // MHz, as the deck's FR card gives them
};

std::vector<double> deckFrequencies(const std::string& deck) {
    const size_t at = deck.find("\nFR ");
    std::istringstream card(deck.substr(at + 1, deck.find('\r', at + 1) - at - 1));
    std::string mnemonic;
    int mode = 0;
    int count = 0;
    int unused1 = 0;
    int unused2 = 0;
    double first = 0;
    double step = 0;
    card >> mnemonic >> mode >> count >> unused1 >> unused2 >> first >> step;
    std::vector<double> frequencies;
    for (int i = 0; i < count; ++i)
        frequencies.push_back(first + i * step);
    return frequencies;
}

NecFigures runNec2c(const DesignRecord& design, double conductivity,
                    const NecDeckRequest& request) {
    ProgramOptions options;
    options.conductivity = conductivity;
    options.necSegments = request.segments;  // the deck's extended-kernel choice reads it
    const std::string deck = necDeckText(design, options, request);
    NecFigures figures;
    figures.frequencies = deckFrequencies(deck);
    TempDir dir;
    dir.write("d.nec", deck);
    const auto nec2c = findProgram("nec2c");
    if (!nec2c) {
        ADD_FAILURE() << "nec2c is not installed";
        return figures;
    }
    const auto run = testing::runProgram(*nec2c, {"-i", "d.nec", "-o", "d.out"}, dir.path(),
                                         std::chrono::minutes(5));
    EXPECT_EQ(run.status, 0) << run.output;
    const int points = request.patternPoints == 2 ? 2 : 241;
    SolverOutput output = readSolverOutput(readFileText(dir.file("d.out")),
                                           static_cast<int>(figures.frequencies.size()), points, 2);
    EXPECT_EQ(output.problem, "");
    figures.records = std::move(output.records);
    return figures;
}

struct Figures {
    double gain = 0;
    double resistance = 0;
    double reactance = 0;
    double frontToBack = 0;
    double efficiency = 0;
};

Figures necFiguresOf(const SolverRecord& record) {
    return {record.gainsDbi[0], record.zinReal, record.zinImag,
            record.gainsDbi[0] - record.gainsDbi[1], record.efficiencyPercent};
}

Figures momFiguresOf(const MomSolution& solution) {
    return {solution.gainDbi, solution.inputImpedance.real(), solution.inputImpedance.imag(),
            solution.frontToBackDb, solution.efficiencyPercent};
}

// How far a value lies outside [low, high] widened by the tolerance (0 inside).
double excess(double value, double low, double high, double tolerance) {
    return std::max({0.0, low - tolerance - value, value - high - tolerance});
}

double ohmsTolerance(const Tolerances& t, double low, double high) {
    return std::max(t.ohms, t.ohmsFraction * std::max(std::abs(low), std::abs(high)));
}

double frontToBackTolerance(const Tolerances& t, double low) {
    return low > 25 ? t.highFrontToBackDb : t.frontToBackDb;
}

// Checks MoM's figures against the range [a, b] of nec2c's (one run when a and b are the same);
// returns the largest deviation of each figure beyond nothing, for the summary.
Figures compare(const Figures& mom, const Figures& a, const Figures& b, const Tolerances& t,
                const std::string& where) {
    auto low = [](double x, double y) { return std::min(x, y); };
    auto high = [](double x, double y) { return std::max(x, y); };
    const double ohmsR =
        ohmsTolerance(t, low(a.resistance, b.resistance), high(a.resistance, b.resistance));
    const double ohmsX =
        ohmsTolerance(t, low(a.reactance, b.reactance), high(a.reactance, b.reactance));
    const double fb = frontToBackTolerance(t, low(a.frontToBack, b.frontToBack));
    EXPECT_EQ(excess(mom.gain, low(a.gain, b.gain), high(a.gain, b.gain), t.gainDb), 0)
        << where << ": gain " << mom.gain << " dBi, nec2c " << a.gain << " to " << b.gain;
    EXPECT_EQ(excess(mom.resistance, low(a.resistance, b.resistance),
                     high(a.resistance, b.resistance), ohmsR),
              0)
        << where << ": resistance " << mom.resistance << ", nec2c " << a.resistance << " to "
        << b.resistance;
    EXPECT_EQ(
        excess(mom.reactance, low(a.reactance, b.reactance), high(a.reactance, b.reactance), ohmsX),
        0)
        << where << ": reactance " << mom.reactance << ", nec2c " << a.reactance << " to "
        << b.reactance;
    EXPECT_EQ(excess(mom.frontToBack, low(a.frontToBack, b.frontToBack),
                     high(a.frontToBack, b.frontToBack), fb),
              0)
        << where << ": front-to-back " << mom.frontToBack << " dB, nec2c " << a.frontToBack
        << " to " << b.frontToBack;
    EXPECT_EQ(excess(mom.efficiency, low(a.efficiency, b.efficiency),
                     high(a.efficiency, b.efficiency), t.efficiencyPercent),
              0)
        << where << ": efficiency " << mom.efficiency << " %, nec2c " << a.efficiency << " to "
        << b.efficiency;
    // Deviations from the nearest end of the range.
    return {excess(mom.gain, low(a.gain, b.gain), high(a.gain, b.gain), 0),
            excess(mom.resistance, low(a.resistance, b.resistance),
                   high(a.resistance, b.resistance), 0),
            excess(mom.reactance, low(a.reactance, b.reactance), high(a.reactance, b.reactance), 0),
            excess(mom.frontToBack, low(a.frontToBack, b.frontToBack),
                   high(a.frontToBack, b.frontToBack), 0),
            excess(mom.efficiency, low(a.efficiency, b.efficiency),
                   high(a.efficiency, b.efficiency), 0)};
}

Figures worse(const Figures& a, const Figures& b) {
    return {std::max(a.gain, b.gain), std::max(a.resistance, b.resistance),
            std::max(a.reactance, b.reactance), std::max(a.frontToBack, b.frontToBack),
            std::max(a.efficiency, b.efficiency)};
}

// The full width (degrees) between the first angles either side of forward where the level is
// 3 dB below forward, interpolated between samples; nothing when it never falls that far.
std::optional<double> beamwidth(const std::vector<double>& levels, double step) {
    for (size_t j = 1; j < levels.size(); ++j) {
        if (levels[j] <= levels[0] - 3) {
            const double over = (levels[j - 1] - (levels[0] - 3)) / (levels[j - 1] - levels[j]);
            return 2 * step * (static_cast<double>(j - 1) + over);
        }
    }
    return std::nullopt;
}

void comparePlane(const std::vector<double>& mom, const std::vector<double>& nec,
                  const Tolerances& t, const std::string& plane, double& worstLevel,
                  double& worstBeamwidth) {
    ASSERT_EQ(mom.size(), nec.size()) << plane;
    const double peak = *std::max_element(nec.begin(), nec.end());
    for (size_t j = 0; j < nec.size(); ++j) {
        if (nec[j] < peak - 25) continue;
        const double deviation = std::abs(mom[j] - nec[j]);
        worstLevel = std::max(worstLevel, deviation);
        EXPECT_LE(deviation, t.patternDb)
            << plane << " plane at " << static_cast<double>(j) * kPatternStep << " degrees: MoM "
            << mom[j] << " dBi, nec2c " << nec[j];
    }
    const auto momWidth = beamwidth(mom, kPatternStep);
    const auto necWidth = beamwidth(nec, kPatternStep);
    ASSERT_EQ(momWidth.has_value(), necWidth.has_value()) << plane;
    if (momWidth) {
        worstBeamwidth = std::max(worstBeamwidth, std::abs(*momWidth - *necWidth));
        EXPECT_NEAR(*momWidth, *necWidth, t.beamwidthDegrees) << plane << " plane beamwidth";
    }
}

class MomAgainstNec2c : public ::testing::TestWithParam<AccuracyCase> {};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "G " << f.gain << " dBi  Z " << f.resistance
               << (f.reactance < 0 ? " - j" : " + j") << std::abs(f.reactance) << "  F/B "
               << f.frontToBack << " dB  eff " << f.efficiency << " %";
}

std::ostream& operator<<(std::ostream& out, const std::pair<const char*, Figures>& worst) {
    const Figures& f = worst.second;
    return out << worst.first << ": G " << f.gain << " R " << f.resistance << " X " << f.reactance
               << " F/B " << f.frontToBack << " eff " << f.efficiency;
}

TEST_P(MomAgainstNec2c, AgreesAtTheFrequencyAcrossTheBandAndInBothPlanes) {
    const AccuracyCase& c = GetParam();
    const bool fat = needsExtendedKernel(c.design, 21);
    const Tolerances strict;
    const Tolerances& t = fat ? kFatElements : strict;
    MomSettings settings;
    if (c.conductivity > 0) settings.conductivity = c.conductivity;
    MomSettings exact = settings;
    exact.kernel = MomKernel::Exact;
    exact.modesPerElement = 31;
    MomWorkspace workspace;
    const double f0 = c.design.frequencyMHz;

    // The design frequency.
    NecDeckRequest basic;
    basic.segments = 21;
    const NecFigures nec21 = runNec2c(c.design, c.conductivity, basic);
    basic.segments = 33;
    const NecFigures nec33 = runNec2c(c.design, c.conductivity, basic);
    ASSERT_EQ(nec21.records.size(), 1u);
    ASSERT_EQ(nec33.records.size(), 1u);
    const MomSolution solution = solveMom(c.design, settings, workspace);
    ASSERT_FALSE(solution.refusal) << *solution.refusal;
    const Figures mom = momFiguresOf(solution);
    const Figures at21 = necFiguresOf(nec21.records[0]);
    const Figures at33 = necFiguresOf(nec33.records[0]);
    const Figures atDesign = compare(mom, at21, at33, t, "design frequency");
    std::optional<MomSolution> exactSolution;
    Figures exactWorst;
    if (fat) {
        exactSolution = solveMom(c.design, exact, workspace);
        ASSERT_FALSE(exactSolution->refusal);
        const Figures e = momFiguresOf(*exactSolution);
        exactWorst = compare(mom, e, e, strict, "design frequency, exact kernel");
    }

    // The band: 51 points in one deck, nec2c with 21 segments.
    NecDeckRequest sweep;
    sweep.frequencySteps = kBandSteps;
    sweep.band = {static_cast<float>(f0 * (1 - c.bandFraction)),
                  static_cast<float>(f0 * (1 + c.bandFraction))};
    const NecFigures band21 = runNec2c(c.design, c.conductivity, sweep);
    ASSERT_EQ(band21.records.size(), static_cast<size_t>(kBandSteps + 1));
    workspace.reserve(c.design, settings, band21.frequencies.back());
    Figures worstBand;
    for (size_t i = 0; i < band21.records.size(); ++i) {
        const double f = band21.frequencies[i];
        const MomSolution point = solveMomAt(c.design, f, settings, workspace);
        ASSERT_FALSE(point.refusal) << *point.refusal;
        std::ostringstream where;
        where << f << " MHz";
        const Figures nec = necFiguresOf(band21.records[i]);
        worstBand = worse(worstBand, compare(momFiguresOf(point), nec, nec, t, where.str()));
        if (fat && i % 10 == 0) {
            const MomSolution e = solveMomAt(c.design, f, exact, workspace);
            ASSERT_FALSE(e.refusal);
            const Figures ef = momFiguresOf(e);
            exactWorst = worse(exactWorst, compare(momFiguresOf(point), ef, ef, strict,
                                                   where.str() + ", exact kernel"));
        }
    }

    // Both planes at the design frequency.
    MomPattern pattern;
    ASSERT_TRUE(momPatternPlanes(solution, kPatternStep, pattern));
    MomPattern exactPattern;
    if (fat) {
        ASSERT_TRUE(momPatternPlanes(*exactSolution, kPatternStep, exactPattern));
    }
    double worstLevel = 0;
    double worstExactLevel = 0;
    double worstWidth = 0;
    double worstExactWidth = 0;
    for (const char* plane : {"E", "H"}) {
        const bool e = plane[0] == 'E';
        NecDeckRequest cut;
        cut.patternPoints = 241;
        cut.plane = plane;
        const NecFigures nec = runNec2c(c.design, c.conductivity, cut);
        ASSERT_EQ(nec.records.size(), 1u);
        comparePlane(e ? pattern.eDbi : pattern.hDbi, nec.records[0].gainsDbi, t, plane, worstLevel,
                     worstWidth);
        if (fat) {
            comparePlane(e ? pattern.eDbi : pattern.hDbi, e ? exactPattern.eDbi : exactPattern.hDbi,
                         strict, std::string(plane) + " (exact kernel)", worstExactLevel,
                         worstExactWidth);
        }
    }

    // A line of the accuracy table: MoM, nec2c at 21 and 33 segments, how far MoM lies outside
    // nec2c's range at the design frequency and at worst in the band, the worst pattern level.
    std::cout << std::fixed << std::setprecision(2) << c.name << (fat ? " (fat)" : "") << "\n"
              << "  MoM       " << mom << "\n"
              << "  nec2c 21  " << at21 << "\n"
              << "  nec2c 33  " << at33 << "\n";
    if (fat) std::cout << "  exact 31  " << momFiguresOf(*exactSolution) << "\n";
    std::cout << "  " << std::make_pair("beyond nec2c at f0", atDesign) << "\n"
              << "  " << std::make_pair("beyond nec2c in the band", worstBand)
              << "; pattern levels " << worstLevel << " dB, beamwidths " << worstWidth
              << " degrees\n";
    if (fat) {
        std::cout << "  " << std::make_pair("from the exact kernel", exactWorst)
                  << "; pattern levels " << worstExactLevel << " dB, beamwidths " << worstExactWidth
                  << " degrees\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, MomAgainstNec2c, ::testing::ValuesIn(accuracyCases()),
                         [](const ::testing::TestParamInfo<AccuracyCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quelmar
