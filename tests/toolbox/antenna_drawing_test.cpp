#include "toolbox/antenna_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/sample_designs.h"
#include "toolbox/dl6wu_generator.h"

namespace quelmar {
namespace {

using Kind = CanvasOperation::Kind;

DesignRecord longYagi(int elements) {
    Dl6wuRequest request;
    request.elements = elements;
    request.boomDiameter = 0.03f;
    return dl6wuDesign(request);
}

std::vector<CanvasOperation> ofKind(const Canvas& canvas, Kind kind) {
    std::vector<CanvasOperation> found;
    for (const auto& op : canvas.operations()) {
        if (op.kind == kind) found.push_back(op);
    }
    return found;
}

// The boom and the elements are drawn to one scale, across and down, at their positions.
TEST(AntennaDrawing, ToScale) {
    for (int elements : {3, 10, 24}) {
        const DesignRecord d = longYagi(elements);
        const MaterialsList list = materialsList(d, MaterialsSettings{});
        const PlotPicture picture = antennaDrawing(d, list);
        EXPECT_EQ(picture.tag, kDrawingTag);
        EXPECT_EQ(picture.canvas.logicalWidth(), picture.canvas.pixelWidth());
        EXPECT_EQ(picture.canvas.logicalHeight(), picture.canvas.pixelHeight());
        const double scale = drawingUnitsPerMetre(d, list);
        const auto boxes = ofKind(picture.canvas, Kind::FilledBox);
        ASSERT_EQ(boxes.size(), static_cast<size_t>(elements + 1));
        const CanvasOperation& boom = boxes[0];
        EXPECT_NEAR(boom.x2 - boom.x1, list.boomLength * scale, 1e-9);
        // As thick as it is, but at least 3 units.
        EXPECT_NEAR(boom.y2 - boom.y1, std::max(3.0, d.boomDiameter * scale), 1e-9);
        for (int i = 1; i <= elements; ++i) {
            const CanvasOperation& box = boxes[static_cast<size_t>(i)];
            const MaterialsPiece& piece = list.pieces[static_cast<size_t>(i - 1)];
            EXPECT_NEAR(box.y2 - box.y1, piece.cutLength * scale, 1e-9) << i;
            EXPECT_NEAR((box.x1 + box.x2) / 2 - boom.x1, piece.position * scale, 1e-9) << i;
            EXPECT_GE(box.y1, 0);
            EXPECT_LE(box.y2, kDrawingHeight);
        }
        EXPECT_GE(boom.x1, 0);
        EXPECT_LE(boom.x2, kDrawingWidth);
    }
}

// Every element's label is there, inside the picture, and no two texts of a line overlap.
TEST(AntennaDrawing, LabelsStayApartAndInside) {
    const DesignRecord d = longYagi(24);
    const MaterialsList list = materialsList(d, MaterialsSettings{});
    const PlotPicture picture = antennaDrawing(d, list);
    std::map<double, std::vector<std::pair<double, double>>> lines;
    std::vector<std::string> texts;
    for (const auto& op : ofKind(picture.canvas, Kind::Text)) {
        const double width = static_cast<double>(op.text.size()) * letterPixelWidth(op.fontPoints);
        EXPECT_GE(op.x1, 0) << op.text;
        EXPECT_LE(op.x1 + width, kDrawingWidth) << op.text;
        EXPECT_LE(op.y1 + letterPixelHeight(op.fontPoints), kDrawingHeight) << op.text;
        lines[op.y1].push_back({op.x1, op.x1 + width});
        texts.push_back(op.text);
    }
    for (auto& [y, spans] : lines) {
        std::sort(spans.begin(), spans.end());
        for (size_t k = 1; k < spans.size(); ++k)
            EXPECT_LE(spans[k - 1].second, spans[k].first) << "line at " << y;
    }
    for (int i = 1; i <= 24; ++i) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), pieceName(i)), texts.end()) << i;
    }
    // 7.615 wavelengths at 144.3 MHz and 30 mm at each end.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.starts_with("Boom 15.880"); }),
              texts.end());
}

}  // namespace
}  // namespace quelmar
