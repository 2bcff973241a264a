#include "drawing/canvas.h"

#include <gtest/gtest.h>

namespace quelmar {
namespace {

TEST(Canvas, PlacesTextByRowAndColumnOfTheLetterAtTheCurrentSize) {
    Canvas canvas = Canvas::plotPicture();
    // 8 point: 7 x 14 pixels of the 609 x 409 picture; 7 point: 5 x 12.
    EXPECT_DOUBLE_EQ(canvas.letterWidth(), 7 * 640.0 / 609);
    EXPECT_DOUBLE_EQ(canvas.letterHeight(), 14 * 400.0 / 409);
    canvas.setColour(12);
    canvas.placeTextCursor(2.5, 10);
    canvas.printInline("AB");
    EXPECT_DOUBLE_EQ(canvas.cursorX(), 12 * canvas.letterWidth());
    canvas.print("C");
    EXPECT_DOUBLE_EQ(canvas.cursorX(), 0);
    EXPECT_DOUBLE_EQ(canvas.cursorY(), 3.5 * canvas.letterHeight());

    canvas.setFontSize(7);
    canvas.setPen(PenStyle::Dotted);
    canvas.placeTextCursor(30, 94);
    canvas.print("legend");
    EXPECT_DOUBLE_EQ(canvas.operations().back().x1, 94 * 5 * 640.0 / 609);
    EXPECT_DOUBLE_EQ(canvas.operations().back().y1, 30 * 12 * 400.0 / 409);

    const CanvasOperation& first = canvas.operations().front();
    EXPECT_EQ(first.kind, CanvasOperation::Kind::Text);
    EXPECT_EQ(first.text, "AB");
    EXPECT_EQ(first.colour, 12);
    EXPECT_DOUBLE_EQ(first.x1, 10 * 7 * 640.0 / 609);

    canvas.clear();
    EXPECT_TRUE(canvas.operations().empty());
    EXPECT_EQ(canvas.colour(), 0);
    EXPECT_EQ(canvas.pen(), PenStyle::Solid);
    EXPECT_DOUBLE_EQ(canvas.fontSize(), 8);
}

TEST(Canvas, RecordsShapesWithTheirPenAndColour) {
    Canvas canvas = Canvas::plotPicture();
    canvas.setColour(99);  // out of the palette and the modern colours: the nearest index
    canvas.setPen(PenStyle::Dotted);
    canvas.ellipse(160, 200, 100, 93.75);
    canvas.setColour(2);
    canvas.setPen(PenStyle::Solid);
    canvas.line(1, 2, 3, 4);
    canvas.dot(5, 6);
    const auto& ops = canvas.operations();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, CanvasOperation::Kind::Ellipse);
    EXPECT_EQ(ops[0].colour, kColourCount - 1);
    EXPECT_EQ(ops[0].pen, PenStyle::Dotted);
    EXPECT_DOUBLE_EQ(ops[0].y2, 93.75);
    EXPECT_EQ(ops[1].kind, CanvasOperation::Kind::Line);
    EXPECT_EQ(ops[1].colour, 2);
    EXPECT_EQ(ops[1].pen, PenStyle::Solid);
    EXPECT_DOUBLE_EQ(ops[1].x2, 3);
    EXPECT_EQ(ops[2].kind, CanvasOperation::Kind::Dot);
    EXPECT_DOUBLE_EQ(ops[2].y1, 6);
}

}  // namespace
}  // namespace quelmar
