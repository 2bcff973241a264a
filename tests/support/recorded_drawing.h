// Looking things up in a recorded drawing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/canvas.h"

namespace quelmar::testing {

using Kind = CanvasOperation::Kind;

// Every operation of a kind (and, when colour is 0 or more, of that colour).
inline std::vector<CanvasOperation> operationsOf(const Canvas& canvas, Kind kind, int colour = -1) {
    std::vector<CanvasOperation> found;
    for (const auto& op : canvas.operations()) {
        if (op.kind == kind && (colour < 0 || op.colour == colour)) found.push_back(op);
    }
    return found;
}

// The first text operation with exactly this text; a default operation (empty text) when none.
inline CanvasOperation textOperation(const Canvas& canvas, const std::string& text) {
    for (const auto& op : canvas.operations()) {
        if (op.kind == Kind::Text && op.text == text) return op;
    }
    return {};
}

// A printable description of a text's place, for comparisons: "row,column@points".
inline std::string placeOf(const CanvasOperation& op) {
    Canvas metrics = Canvas::plotPicture();
    metrics.setFontSize(op.fontPoints);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g@%g", op.y1 / metrics.letterHeight(),
                  op.x1 / metrics.letterWidth(), op.fontPoints);
    return buffer;
}

}  // namespace quelmar::testing
