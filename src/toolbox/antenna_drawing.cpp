#include "toolbox/antenna_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/number_forms.h"
#include "design/text_encoding.h"

namespace quelmar {

namespace {

// The picture's bands, top to bottom, in drawing units.
constexpr double kLeft = 24;
constexpr double kRight = kDrawingWidth - 24;
constexpr double kTitleTop = 6;
constexpr double kLegendTop = 24;
constexpr double kUpperLabelsTop = 46;
constexpr double kLeaderRoom = 16;
constexpr double kDimensionLine = 376;
constexpr double kLabelFont = 7;
constexpr int kLabelLines = 3;
constexpr double kLabelGap = 9;  // between neighbouring labels

constexpr int kElementColour = kNavy;
constexpr int kDrivenColour = kRed;
constexpr int kBoomColour = kGrey;
constexpr int kLeaderColour = kGrey;

double labelHeight() {
    return kLabelLines * letterPixelHeight(kLabelFont);
}

double upperLabelsBottom() {
    return kUpperLabelsTop + labelHeight();
}

double lowerLabelsTop() {
    return kDimensionLine - 10 - labelHeight();
}

double antennaTop() {
    return upperLabelsBottom() + kLeaderRoom;
}

double antennaBottom() {
    return lowerLabelsTop() - kLeaderRoom;
}

double textWidth(const std::string& text, double points) {
    return static_cast<double>(text.size()) * letterPixelWidth(points);
}

int elementCountOf(const DesignRecord& design, const MaterialsList& list) {
    return std::min<int>(design.elementCount, static_cast<int>(list.pieces.size()));
}

double longestElement(const DesignRecord& design, const MaterialsList& list) {
    double longest = 0;
    for (int i = 0; i < elementCountOf(design, list); ++i)
        longest = std::max(longest, list.pieces[static_cast<size_t>(i)].cutLength);
    return longest;
}

// One element's label: its lines, where its centre should be and where it ends up.
struct Label {
    std::vector<std::string> lines;
    double wanted = 0;
    double centre = 0;
    double width = 0;
};

// Puts the labels of one row as near their elements as they go without overlapping, within the
// picture: pushed right past their left neighbours, then back left within the right edge.
void spreadLabels(std::vector<Label*>& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        Label& label = *row[i];
        double leftmost = kLeft - 18 + label.width / 2;
        if (i > 0)
            leftmost = row[i - 1]->centre + (row[i - 1]->width + label.width) / 2 + kLabelGap;
        label.centre = std::max(label.wanted, leftmost);
    }
    for (size_t i = row.size(); i-- > 0;) {
        Label& label = *row[i];
        double rightmost = kRight + 18 - label.width / 2;
        if (i + 1 < row.size()) {
            rightmost = row[i + 1]->centre - (row[i + 1]->width + label.width) / 2 - kLabelGap;
        }
        label.centre = std::min(label.centre, rightmost);
    }
}

void text(Canvas& canvas, double x, double y, const std::string& line) {
    canvas.setCursor(x, y);
    canvas.printInline(line);
}

// A horizontal dimension line from x1 to x2 with arrowheads and ticks at its ends.
void dimensionLine(Canvas& canvas, double x1, double x2, double y) {
    canvas.line(x1, y, x2, y);
    for (const auto& [end, inward] : {std::pair{x1, 1.0}, std::pair{x2, -1.0}}) {
        canvas.line(end, y - 5, end, y + 5);
        canvas.line(end, y, end + 7 * inward, y - 3);
        canvas.line(end, y, end + 7 * inward, y + 3);
    }
}

}  // namespace

double drawingUnitsPerMetre(const DesignRecord& design, const MaterialsList& list) {
    const double across = list.boomLength > 0 ? (kRight - kLeft) / list.boomLength : 1e9;
    const double longest = longestElement(design, list);
    const double down = longest > 0 ? (antennaBottom() - antennaTop()) / longest : 1e9;
    return std::min(across, down);
}

PlotPicture antennaDrawing(const DesignRecord& design, const MaterialsList& list) {
    PlotPicture picture;
    picture.canvas = Canvas(kDrawingWidth, kDrawingHeight, kDrawingWidth, kDrawingHeight);
    picture.caption = kDrawingCaption;
    picture.tag = kDrawingTag;
    Canvas& canvas = picture.canvas;

    canvas.setColour(kBlack);
    canvas.setFontSize(8);
    // The title, and the frequency unless the title names it already.
    const std::string frequency = bareForm(design.frequencyMHz) + " MHz";
    const std::string title = shownDesignText(design.title);
    text(canvas, kLeft, kTitleTop,
         title.find(frequency) == std::string::npos ? title + "   " + frequency : title);
    canvas.setFontSize(kLabelFont);
    canvas.setColour(kBoomColour);
    text(canvas, kLeft, kLegendTop,
         "Seen from above, to scale, rear end at the left. Labels: element, cut length (m), "
         "position from the rear end (m)");

    const double scale = drawingUnitsPerMetre(design, list);
    const double boomWidth = list.boomLength * scale;
    const double rear = (kLeft + kRight) / 2 - boomWidth / 2;
    const double axis = (antennaTop() + antennaBottom()) / 2;

    // The boom, as thick as it is (at least 3 units, so that a thin or missing one still shows).
    const double boomHalf = std::max(1.5, design.boomDiameter * scale / 2);
    canvas.setColour(kBoomColour);
    canvas.filledBox(rear, axis - boomHalf, rear + boomWidth, axis + boomHalf);

    const int count = elementCountOf(design, list);
    std::vector<Label> labels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const MaterialsPiece& piece = list.pieces[static_cast<size_t>(i)];
        const double x = rear + piece.position * scale;
        const double half = std::max(1.0, piece.diameter * scale / 2);
        const double reach = piece.cutLength * scale / 2;
        canvas.setColour(i == 1 ? kDrivenColour : kElementColour);
        canvas.filledBox(x - half, axis - reach, x + half, axis + reach);

        Label& label = labels[static_cast<size_t>(i)];
        label.lines = {piece.name, patternForm(piece.cutLength, "0.0000"),
                       patternForm(piece.position, "0.0000")};
        for (const std::string& line : label.lines)
            label.width = std::max(label.width, textWidth(line, kLabelFont));
        label.wanted = x;
    }

    // By turns above and below, so that neighbours, however close, have the room of two.
    std::vector<Label*> upper;
    std::vector<Label*> lower;
    for (size_t i = 0; i < labels.size(); ++i)
        (i % 2 == 0 ? upper : lower).push_back(&labels[i]);
    spreadLabels(upper);
    spreadLabels(lower);

    canvas.setFontSize(kLabelFont);
    const double row = letterPixelHeight(kLabelFont);
    for (int i = 0; i < count; ++i) {
        const Label& label = labels[static_cast<size_t>(i)];
        const bool above = i % 2 == 0;
        const double reach = list.pieces[static_cast<size_t>(i)].cutLength * scale / 2;
        const double top = above ? kUpperLabelsTop : lowerLabelsTop();
        canvas.setColour(kLeaderColour);
        canvas.setPen(PenStyle::Dotted);
        canvas.line(label.centre, above ? upperLabelsBottom() + 2 : lowerLabelsTop() - 2,
                    label.wanted, above ? axis - reach - 2 : axis + reach + 2);
        canvas.setPen(PenStyle::Solid);
        canvas.setColour(i == 1 ? kDrivenColour : kBlack);
        for (size_t k = 0; k < label.lines.size(); ++k) {
            const std::string& line = label.lines[k];
            text(canvas, label.centre - textWidth(line, kLabelFont) / 2,
                 top + static_cast<double>(k) * row, line);
        }
    }

    canvas.setColour(kBlack);
    dimensionLine(canvas, rear, rear + boomWidth, kDimensionLine);
    const std::string boom = "Boom " + patternForm(list.boomLength, "0.0000") + " m";
    canvas.setFontSize(8);
    text(canvas, (kLeft + kRight) / 2 - textWidth(boom, 8) / 2, kDimensionLine + 8, boom);
    return picture;
}

}  // namespace quelmar
