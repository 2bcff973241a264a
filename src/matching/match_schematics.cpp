#include "matching/match_schematics.h"

#include <vector>

#include "design/design_record.h"
#include "design/number_forms.h"

namespace quelmar {

const std::array<MatcherKind, kMatcherKindCount> kMatcherKinds{{
    {"Capacitor",
     "CAP",
     "     Capacitor Match ",
     MatchKind::Capacitor,
     {true, false, false, false},
     true},
    {"Inductor",
     "IND",
     "     Inductor Match ",
     MatchKind::Inductor,
     {true, false, false, false},
     true},
    {"Hairpin",
     "HAIRPIN",
     "     Hairpin Match ",
     MatchKind::Hairpin,
     {true, true, true, false},
     true},
    {"Folded",
     "FOLDED",
     "     Folded Dipole Match ",
     MatchKind::Folded,
     {true, false, true, false},
     false},
    {"Tee", "TEE", "     TEE Match ", MatchKind::Tee, {true, true, true, false}, false},
    {"Gamma", "GAMMA", "     Gamma Match ", MatchKind::Gamma, {true, true, true, false}, false},
    {"Omega", "OMEGA", "     Omega Match ", MatchKind::Omega, {true, true, true, true}, false},
    {"Direct(None)",
     "DIRECT",
     "     Direct Connection",
     MatchKind::Direct,
     {true, false, false, false},
     false},
    {"Tee (No C)",
     "TEENOC",
     "     TEE (No C) Match ",
     MatchKind::TeeNoC,
     {true, true, true, false},
     false},
    {"Gamma (No C)",
     "GAMMANOC",
     "     Gamma (No C) Match ",
     MatchKind::GammaNoC,
     {true, true, true, false},
     false},
}};

int matcherKindIndex(const std::string& keyword) {
    for (int i = 0; i < kMatcherKindCount; ++i) {
        if (keyword == kMatcherKinds[i].keyword) return i;
    }
    return kNoMatcherKind;
}

int matcherKindIndex(MatchKind kind) {
    for (int i = 0; i < kMatcherKindCount; ++i) {
        if (kMatcherKinds[i].kind == kind) return i;
    }
    return kNoMatcherKind;
}

Canvas matcherPicture() {
    return Canvas(5175, 3135, 345, 209);
}

namespace {

// The driven element, and the rods (or the folded dipole's second conductor) below it.
constexpr double kElementTop = 1000;
constexpr double kElementBottom = 1250;
constexpr double kElementLeft = 300;
constexpr double kElementRight = 4300;
constexpr double kRodTop = 1500;
constexpr double kRodBottom = 1600;
// The feed line's two wires, and how far down they run.
constexpr double kFeedLeft = 2150;
constexpr double kFeedRight = 2450;
constexpr double kGammaFeedLeft = 2300;  // the gamma and omega feed the element at its centre
constexpr double kShortFeedEnd = 2000;   // split elements and the hairpin
constexpr double kLongFeedEnd = 2250;    // the rod kinds, whose feed lines carry capacitors
// Open arrowheads: two strokes at 45 degrees, this far along each axis.
constexpr double kArrow = 75;

class Schematic {
  public:
    explicit Schematic(Canvas& canvas) : c_(canvas) {}

    // A grey conductor, outlined in black.
    void bar(double x1, double y1, double x2, double y2) {
        c_.setColour(kGrey);
        c_.filledBox(x1, y1, x2, y2);
        c_.setColour(kBlack);
        c_.rectangle(x1, y1, x2, y2);
    }

    void line(double x1, double y1, double x2, double y2) { c_.line(x1, y1, x2, y2); }
    void arc(double x, double y, double radius, double start, double end) {
        c_.arc(x, y, radius, start, end);
    }

    // An arrowhead with its tip at (x, y), pointing along (dx, dy): one of the four axes.
    void arrowHead(double x, double y, int dx, int dy) {
        const double backX = x - dx * kArrow;
        const double backY = y - dy * kArrow;
        c_.line(x, y, backX + dy * kArrow, backY + dx * kArrow);
        c_.line(x, y, backX - dy * kArrow, backY - dx * kArrow);
    }

    // A dimension line along an axis, with an arrowhead at the second end and, when asked, at
    // the first.
    void dimension(double x1, double y1, double x2, double y2, bool bothEnds = true) {
        c_.line(x1, y1, x2, y2);
        const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
        const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
        arrowHead(x2, y2, dx, dy);
        if (bothEnds) arrowHead(x1, y1, -dx, -dy);
    }

    // A capacitor in a vertical wire at x, centred on y: two black plates across the wire. The
    // wire is drawn by the caller up to y - kPlateOffset and from y + kPlateOffset.
    void capacitorInVerticalWire(double x, double y) {
        c_.setColour(kBlack);
        c_.filledBox(x - 75, y - kPlateOffset, x + 75, y - 15);
        c_.filledBox(x - 75, y + 15, x + 75, y + kPlateOffset);
    }

    // A capacitor in a horizontal wire, centred on (x, y); the wire ends kPlateOffset from x.
    void capacitorInHorizontalWire(double x, double y) {
        c_.setColour(kBlack);
        c_.filledBox(x - kPlateOffset, y - 75, x - 15, y + 75);
        c_.filledBox(x + 15, y - 75, x + kPlateOffset, y + 75);
    }

    // A vertical wire from y1 down to y2 with a capacitor in it, centred on capY.
    void wireWithCapacitor(double x, double y1, double y2, double capY) {
        c_.line(x, y1, x, capY - kPlateOffset);
        c_.line(x, capY + kPlateOffset, x, y2);
        capacitorInVerticalWire(x, capY);
    }

    // Text with its top-left corner at (x, y).
    void text(double x, double y, const std::string& text) {
        c_.setCursor(x, y);
        c_.printInline(text);
    }
    // Text centred on x, its top at y.
    void centredText(double x, double y, const std::string& text) {
        this->text(x - width(text) / 2, y, text);
    }
    // Text whose right end is at x, its top at y.
    void textLeftOf(double x, double y, const std::string& text) {
        this->text(x - width(text), y, text);
    }
    // Text vertically centred on y, starting at x.
    void textBeside(double x, double y, const std::string& text) {
        this->text(x, y - c_.letterHeight() / 2, text);
    }

    double width(const std::string& text) const {
        return c_.letterWidth() * static_cast<double>(text.size());
    }
    double lineHeight() const { return c_.letterHeight(); }

    static constexpr double kPlateOffset = 45;

  private:
    Canvas& c_;
};

// The driven element split at the feed gap.
void splitElement(Schematic& s) {
    s.bar(kElementLeft, kElementTop, kFeedLeft, kElementBottom);
    s.bar(kFeedRight, kElementTop, kElementRight, kElementBottom);
}

void wholeElement(Schematic& s) {
    s.bar(kElementLeft, kElementTop, kElementRight, kElementBottom);
}

// The two labels under the feed line's wires, centred between them.
void feedLineLabels(Schematic& s, double left, double right, double end, const char* lineLabel) {
    const double middle = (left + right) / 2;
    s.centredText(middle, end + 30, lineLabel);
    s.centredText(middle, end + 30 + s.lineHeight(), "(Ohms)");
}

// A rod from x1 to x2 with its shorting bar to the element at the end shortX.
void rod(Schematic& s, double x1, double x2, double shortX) {
    s.bar(x1, kRodTop, x2, kRodBottom);
    const double barLeft = shortX <= x1 ? x1 : x2 - 60;
    s.bar(barLeft, kElementBottom, barLeft + 60, kRodTop);
}

// The spacing between element and rod, as a double arrow across the gap at x with its label
// to the left.
void spacingArrow(Schematic& s, double x) {
    s.dimension(x, kElementBottom, x, kRodTop);
    s.textLeftOf(x - kArrow - 40, (kElementBottom + kRodTop) / 2 - s.lineHeight() / 2, "S(M)");
}

// The rod's diameter, marked from outside beyond its end at x: two arrows pointing at its
// upper and lower edges, with extension lines from the rod and the label to the right.
void rodDiameterArrows(Schematic& s, double rodEnd, double x) {
    s.line(rodEnd + 50, kRodTop, x + 60, kRodTop);
    s.line(rodEnd + 50, kRodBottom, x + 60, kRodBottom);
    s.dimension(x, kRodTop - 150, x, kRodTop, false);
    s.dimension(x, kRodBottom + 150, x, kRodBottom, false);
    s.textBeside(x + 90, (kRodTop + kRodBottom) / 2, "D arm(M)");
}

// The arm's length: a double arrow under the rod from x1 to x2, its label centred below it.
void armLengthBelow(Schematic& s, double x1, double x2) {
    const double y = kRodBottom + 100;
    s.line(x1, kRodBottom + 30, x1, y + 60);
    s.line(x2, kRodBottom + 30, x2, y + 60);
    s.dimension(x1, y, x2, y);
    s.centredText((x1 + x2) / 2, y + 40, "L arm(M)");
}

// The arm's length in the gap between element and rod, from x1 to x2, its label in the middle
// of the arrow (the space under the rod holds the capacitors and their labels).
void armLengthInGap(Schematic& s, double x1, double x2) {
    const double y = (kElementBottom + kRodTop) / 2;
    const std::string label = "L arm(M)";
    const double middle = (x1 + x2) / 2;
    const double half = s.width(label) / 2 + 40;
    s.line(x1, y, middle - half, y);
    s.line(middle + half, y, x2, y);
    s.arrowHead(x1, y, -1, 0);
    s.arrowHead(x2, y, 1, 0);
    s.textBeside(middle - s.width(label) / 2, y, label);
}

void drawCapacitorOrInductor(Schematic& s, bool capacitor) {
    splitElement(s);
    constexpr double top = 750;
    // The feed line rises through the gap to above the element, where the part joins its wires.
    s.line(kFeedLeft, top, kFeedLeft, kShortFeedEnd);
    s.line(kFeedRight, top, kFeedRight, kShortFeedEnd);
    const double middle = (kFeedLeft + kFeedRight) / 2;
    if (capacitor) {
        s.line(kFeedLeft, top, middle - 45, top);
        s.line(middle + 45, top, kFeedRight, top);
        s.capacitorInHorizontalWire(middle, top);
        s.centredText(middle, top - 105 - s.lineHeight(), "C(pF)");
    } else {
        // Three turns of radius 50 side by side fill the gap.
        for (int turn = 0; turn < 3; ++turn) {
            s.arc(kFeedLeft + 50 + 100 * turn, top, 50, 0, 180);
        }
        s.centredText(middle, top - 80 - s.lineHeight(), "L(uH)");
    }
    feedLineLabels(s, kFeedLeft, kFeedRight, kShortFeedEnd, capacitor ? "ZLine" : "Zline");
}

void drawHairpin(Schematic& s) {
    splitElement(s);
    // Two wires rise from the feed points and turn right; a short joins them at the far end.
    constexpr double outer = 420;
    constexpr double inner = 620;
    constexpr double end = 3900;
    s.line(kFeedLeft, kElementTop, kFeedLeft, outer);
    s.line(kFeedLeft, outer, end, outer);
    s.line(kFeedRight, kElementTop, kFeedRight, inner);
    s.line(kFeedRight, inner, end, inner);
    s.line(end, outer, end, inner);
    // Its length above it, its width beyond its end.
    const double lengthY = outer - 120;
    s.line(kFeedLeft, outer - 30, kFeedLeft, lengthY - 60);
    s.line(end, outer - 30, end, lengthY - 60);
    s.dimension(kFeedLeft, lengthY, end, lengthY);
    s.centredText((kFeedLeft + end) / 2, lengthY - 20 - s.lineHeight(), "L(M)");
    const double widthX = end + 150;
    s.line(end + 30, outer, widthX + 60, outer);
    s.line(end + 30, inner, widthX + 60, inner);
    s.dimension(widthX, outer, widthX, inner);
    s.textBeside(widthX + 90, (outer + inner) / 2, "S(M)");
    s.text(end + 60, outer - 60 - s.lineHeight(), "Diam rod(M)");
    s.line(kFeedLeft, kElementBottom, kFeedLeft, kShortFeedEnd);
    s.line(kFeedRight, kElementBottom, kFeedRight, kShortFeedEnd);
    feedLineLabels(s, kFeedLeft, kFeedRight, kShortFeedEnd, "Zline");
}

void drawDirect(Schematic& s) {
    splitElement(s);
    s.line(kFeedLeft, kElementBottom, kFeedLeft, kShortFeedEnd);
    s.line(kFeedRight, kElementBottom, kFeedRight, kShortFeedEnd);
    feedLineLabels(s, kFeedLeft, kFeedRight, kShortFeedEnd, "Zline");
}

// The tee and the folded dipole: a conductor on each side of the feed gap, a feed wire down
// from each inner end, with a capacitor in each when asked.
void drawBalancedRods(Schematic& s, bool folded, bool capacitors) {
    wholeElement(s);
    const double leftEnd = folded ? kElementLeft : 500;
    const double rightEnd = folded ? kElementRight : 4100;
    rod(s, leftEnd, kFeedLeft, leftEnd);
    rod(s, kFeedRight, rightEnd, rightEnd);
    // The left capacitor's label stands left of its wire, above the result lines.
    constexpr double capY = 1800;
    if (capacitors) {
        s.wireWithCapacitor(kFeedLeft, kRodBottom, kLongFeedEnd, capY);
        s.wireWithCapacitor(kFeedRight, kRodBottom, kLongFeedEnd, capY);
        const double labelY = capY - s.lineHeight() / 2;
        s.textLeftOf(kFeedLeft - 130, labelY, "C(pF)");
        s.text(kFeedRight + 130, labelY, "C(pF)");
    } else {
        s.line(kFeedLeft, kRodBottom, kFeedLeft, kLongFeedEnd);
        s.line(kFeedRight, kRodBottom, kFeedRight, kLongFeedEnd);
    }
    armLengthInGap(s, leftEnd + 60, kFeedLeft);
    if (folded) {
        spacingArrow(s, 3300);
        s.dimension(3800, kRodTop - 150, 3800, kRodTop, false);
        s.dimension(3800, kRodBottom + 150, 3800, kRodBottom, false);
        s.textBeside(3890, kRodBottom + 90, "D arm(M)");
    } else {
        spacingArrow(s, 3900);
        rodDiameterArrows(s, rightEnd, 4450);
    }
    feedLineLabels(s, kFeedLeft, kFeedRight, kLongFeedEnd, "Zline");
}

// The gamma and the omega: one rod on the right, fed against the element's centre.
void drawGammaRod(Schematic& s, bool capacitor, bool omega) {
    wholeElement(s);
    constexpr double rodEnd = 4100;
    rod(s, kFeedRight, rodEnd, rodEnd);
    s.line(kGammaFeedLeft, kElementBottom, kGammaFeedLeft, kLongFeedEnd);
    constexpr double capY = 2000;
    if (capacitor) {
        s.wireWithCapacitor(kFeedRight, kRodBottom, kLongFeedEnd, capY);
        s.text(kFeedRight + 130, capY - s.lineHeight() / 2, omega ? "C1(pF)" : "C(pF)");
    } else {
        s.line(kFeedRight, kRodBottom, kFeedRight, kLongFeedEnd);
    }
    if (omega) {
        // The shunt capacitor joins element and rod near the feed.
        constexpr double x = 2750;
        const double middle = (kElementBottom + kRodTop) / 2;
        s.wireWithCapacitor(x, kElementBottom, kRodTop, middle);
        s.textBeside(x + 130, middle, "C2(pF)");
    }
    armLengthBelow(s, kFeedRight, rodEnd);
    spacingArrow(s, 3900);
    rodDiameterArrows(s, rodEnd, 4450);
    feedLineLabels(s, kGammaFeedLeft, kFeedRight, kLongFeedEnd, "Zline");
}

void drawPicture(Schematic& s, MatchKind kind) {
    switch (kind) {
        case MatchKind::Capacitor:
            return drawCapacitorOrInductor(s, true);
        case MatchKind::Inductor:
            return drawCapacitorOrInductor(s, false);
        case MatchKind::Hairpin:
            return drawHairpin(s);
        case MatchKind::Folded:
            return drawBalancedRods(s, true, true);
        case MatchKind::Tee:
            return drawBalancedRods(s, false, true);
        case MatchKind::TeeNoC:
            return drawBalancedRods(s, false, false);
        case MatchKind::Gamma:
            return drawGammaRod(s, true, false);
        case MatchKind::GammaNoC:
            return drawGammaRod(s, false, false);
        case MatchKind::Omega:
            return drawGammaRod(s, true, true);
        case MatchKind::Direct:
            return drawDirect(s);
    }
}

std::string antennaImpedanceLine(const DesignRecord& d) {
    std::string line = "Za = " + patternForm(d.zinReal, "###0.0#");
    if (d.zinImag < 0) {
        line += " - J " + patternForm(-d.zinImag, "###0.##");
    } else {
        line += " + J " + patternForm(d.zinImag, "###0.##");
    }
    return line + " OHMS";
}

struct ResultLine {
    const char* label;
    float value;
    const char* pattern;
    const char* unit;
};

}  // namespace

void drawSchematicPicture(Canvas& picture, const DesignRecord& design, int index) {
    picture.clear();
    if (index < 0 || index >= kMatcherKindCount) return;
    const MatcherKind& kind = kMatcherKinds[index];
    picture.setFontSize(kSchematicFontPoints);
    picture.setColour(kBlack);
    picture.setCursor(0, 0);
    picture.print("     Quelmar 5.2 QZ9LUM");
    picture.print(kind.title);
    picture.setCursor(2670, 780);
    picture.printInline(antennaImpedanceLine(design));
    Schematic schematic(picture);
    drawPicture(schematic, kind.kind);
}

void printMatchResults(Canvas& picture, const DesignRecord& design, int index, float vswr,
                       std::optional<float> suggestedReactance) {
    if (index < 0 || index >= kMatcherKindCount) return;
    const MatchKind kind = kMatcherKinds[index].kind;
    const DesignRecord& d = design;
    picture.setFontSize(kSchematicFontPoints);
    picture.setColour(kBlack);
    auto print = [&picture](const ResultLine& line) {
        picture.print(line.label + patternForm(line.value, line.pattern) + line.unit);
    };

    const bool shunt = kind == MatchKind::Capacitor || kind == MatchKind::Inductor ||
                       kind == MatchKind::Hairpin || kind == MatchKind::Direct;
    picture.setCursor(0, 405);
    print({"   Zline = ", d.lineImpedance, "##0.0", " (Ohms)"});
    print({"   Freq = ", d.frequencyMHz, "###0.0##", " (Mhz)"});
    print({shunt ? "   Diam = " : "   Ant. Diam = ", d.elementDiameter[2], "0.0###", " (M)"});

    const ResultLine vswrLine{"   VSWR = ", vswr, "##.0##", ""};
    const ResultLine armDiameter{"   Arm Diam = ", d.matchParam3, "0.0###", " (M)"};
    const ResultLine spacing{"   Space S = ", d.matchParam2, "0.0##", " (M)"};
    const ResultLine length{"   Length L = ", d.matchParam1, "#0.0##", " (M)"};
    const ResultLine capacitor{"   C = ", d.matchParam4, "###0.0##", " (pF)"};
    std::vector<ResultLine> lines;
    double row = 1920;
    switch (kind) {
        case MatchKind::Capacitor:
            row = 2350;
            lines = {capacitor, vswrLine};
            break;
        case MatchKind::Inductor:
            row = 2350;
            lines = {{"   L = ", d.matchParam4, "##0.0###", " (uH)"}, vswrLine};
            break;
        case MatchKind::Direct:
            row = 2350;
            lines = {vswrLine};
            break;
        case MatchKind::Hairpin:
            row = 1950;
            lines = {
                {"   Diam D rod = ", d.matchParam3, "0.0###", " (M)"}, spacing, length, vswrLine};
            break;
        case MatchKind::Gamma:
        case MatchKind::Tee:
            lines = {armDiameter, spacing, length, capacitor};
            break;
        case MatchKind::GammaNoC:
        case MatchKind::TeeNoC:
            lines = {armDiameter, spacing, length, vswrLine};
            break;
        case MatchKind::Folded:
            lines = {armDiameter, spacing, capacitor};
            break;
        case MatchKind::Omega:
            lines = {armDiameter,
                     spacing,
                     length,
                     {"   C1 = ", d.matchParam4, "###0.0#", " (pF)"},
                     {"   C2 = ", d.matchParam5, "###0.0#", " (pF)"}};
            break;
    }
    picture.setCursor(0, row);
    for (const ResultLine& line : lines)
        print(line);
    if (suggestedReactance) {
        picture.print("   Suggested Antenna Reactance: " + plainForm(*suggestedReactance));
    }
}

}  // namespace quelmar
