// The matcher window's picture: a schematic of each of the ten kinds of match with the antenna
// impedance and the dimensions to be found, and after a calculation the result lines. Drawn on a
// Canvas in twips (5175 x 3135, y downwards) from the design alone.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "drawing/canvas.h"
#include "matching/match_calculators.h"

namespace quelmar {

struct DesignRecord;

// One kind as the matcher window offers it, in the order of its option buttons.
struct MatcherKind {
    const char* caption;              // the option button's caption
    const char* keyword;              // the window's name for the kind ("CAP", "GAMMANOC", ...)
    const char* title;                // the second title line of the picture
    MatchKind kind;                   // the calculator
    std::array<bool, 4> fieldsShown;  // Z in, Diam, Spacing, C2
    bool autoAdjustShown;             // the "Auto Adjust Driver" check box
};

inline constexpr int kMatcherKindCount = 10;
extern const std::array<MatcherKind, kMatcherKindCount> kMatcherKinds;

// The index that stands for no kind: it draws nothing.
inline constexpr int kNoMatcherKind = 100;
inline constexpr const char* kNoMatcherKeyword = "NONE";

// The option-button index of a keyword; kNoMatcherKind for any other text.
int matcherKindIndex(const std::string& keyword);
// The option-button index of a kind.
int matcherKindIndex(MatchKind kind);

// The picture: 5175 x 3135 twips on 345 x 209 pixels.
Canvas matcherPicture();

// The font of every text in the picture, in points.
inline constexpr double kSchematicFontPoints = 7;

// Clears the picture and, for an index of 0 to 9, draws the kind: the two title lines, the antenna
// impedance ("Za = ... OHMS") and the kind's schematic with its labels. Any other index leaves the
// picture empty.
void drawSchematicPicture(Canvas& picture, const DesignRecord& design, int index);

// After a calculation of the kind with this index: the feed line, frequency and element diameter
// below the title lines, then the kind's own lines (dimensions, component values, the VSWR) and,
// when a suggestion is given, the antenna reactance that would match perfectly.
void printMatchResults(Canvas& picture, const DesignRecord& design, int index, float vswr,
                       std::optional<float> suggestedReactance);

}  // namespace quelmar
