#include "drawing/canvas.h"

#include <algorithm>
#include <cmath>

namespace quelmar {

namespace {

int emPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

}  // namespace

int letterPixelWidth(double points) {
    return static_cast<int>(std::lround(emPixels(points) * 0.6));
}

int letterPixelHeight(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0 * 1.3));
}

Canvas::Canvas(double logicalWidth, double logicalHeight, int pixelWidth, int pixelHeight)
    : logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight) {}

Canvas Canvas::plotPicture() {
    return Canvas(640, 400, 609, 409);
}

void Canvas::clear() {
    operations_.clear();
    colour_ = 0;
    pen_ = PenStyle::Solid;
    fontPoints_ = 8;
    cursorX_ = 0;
    cursorY_ = 0;
}

Rgb colourRgb(int colour) {
    if (isRgbColour(colour)) {
        const int rgb = colour - kRgbColourBase;
        return Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>((rgb >> 8) & 255),
                   static_cast<uint8_t>(rgb & 255)};
    }
    if (colour < 0 || colour >= static_cast<int>(kPalette.size())) return Rgb{};
    return kPalette[static_cast<size_t>(colour)];
}

void Canvas::setColour(int paletteIndex) {
    colour_ = isRgbColour(paletteIndex)
                  ? paletteIndex
                  : std::clamp(paletteIndex, 0, static_cast<int>(kPalette.size()) - 1);
}

void Canvas::setPen(PenStyle pen) {
    pen_ = pen;
}

void Canvas::setFontSize(double points) {
    fontPoints_ = points;
}

CanvasOperation Canvas::operation(CanvasOperation::Kind kind) const {
    CanvasOperation op;
    op.kind = kind;
    op.colour = colour_;
    op.pen = pen_;
    op.fontPoints = fontPoints_;
    return op;
}

void Canvas::line(double x1, double y1, double x2, double y2) {
    CanvasOperation op = operation(CanvasOperation::Kind::Line);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    operations_.push_back(std::move(op));
}

void Canvas::dot(double x, double y) {
    CanvasOperation op = operation(CanvasOperation::Kind::Dot);
    op.x1 = x;
    op.y1 = y;
    operations_.push_back(std::move(op));
}

void Canvas::ellipse(double centreX, double centreY, double radiusX, double radiusY) {
    CanvasOperation op = operation(CanvasOperation::Kind::Ellipse);
    op.x1 = centreX;
    op.y1 = centreY;
    op.x2 = radiusX;
    op.y2 = radiusY;
    operations_.push_back(std::move(op));
}

void Canvas::arc(double centreX, double centreY, double radius, double startDegrees,
                 double endDegrees) {
    CanvasOperation op = operation(CanvasOperation::Kind::Arc);
    op.x1 = centreX;
    op.y1 = centreY;
    op.x2 = radius;
    op.y2 = radius * (logicalHeight_ / pixelHeight_) / (logicalWidth_ / pixelWidth_);
    op.startDegrees = startDegrees;
    op.endDegrees = endDegrees;
    operations_.push_back(std::move(op));
}

void Canvas::rectangle(double x1, double y1, double x2, double y2) {
    CanvasOperation op = operation(CanvasOperation::Kind::Rectangle);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    operations_.push_back(std::move(op));
}

void Canvas::triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    CanvasOperation op = operation(CanvasOperation::Kind::Triangle);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.x3 = x3;
    op.y3 = y3;
    operations_.push_back(std::move(op));
}

void Canvas::filledBox(double x1, double y1, double x2, double y2) {
    CanvasOperation op = operation(CanvasOperation::Kind::FilledBox);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    operations_.push_back(std::move(op));
}

double Canvas::letterWidth() const {
    return letterPixelWidth(fontPoints_) * logicalWidth_ / pixelWidth_;
}

double Canvas::letterHeight() const {
    return letterPixelHeight(fontPoints_) * logicalHeight_ / pixelHeight_;
}

void Canvas::setCursor(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
}

void Canvas::placeTextCursor(double row, double column) {
    setCursor(column * letterWidth(), row * letterHeight());
}

void Canvas::printInline(const std::string& text) {
    CanvasOperation op = operation(CanvasOperation::Kind::Text);
    op.x1 = cursorX_;
    op.y1 = cursorY_;
    op.text = text;
    operations_.push_back(std::move(op));
    cursorX_ += letterWidth() * static_cast<double>(text.size());
}

void Canvas::print(const std::string& text) {
    printInline(text);
    cursorX_ = 0;
    cursorY_ += letterHeight();
}

}  // namespace quelmar
