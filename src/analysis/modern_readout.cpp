// The live read-out of the modern plots and the marker a click pins: what a point of a picture
// stands for, read from the frames the plot left in its picture.
#include <algorithm>
#include <cmath>

#include "analysis/modern_layout.h"
#include "analysis/modern_plots.h"
#include "analysis/smith_chart.h"
#include "design/physical_constants.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

constexpr double kMarkerSize = 5;

// A trace's value at x, between the two points around it; NaN outside the trace or where either
// point has no value.
double valueAt(const ReadoutTrace& trace, double x) {
    const size_t count = std::min(trace.x.size(), trace.values.size());
    for (size_t k = 1; k < count; ++k) {
        if (x < trace.x[k - 1] || x > trace.x[k]) continue;
        const double span = trace.x[k] - trace.x[k - 1];
        const double t = span > 0 ? (x - trace.x[k - 1]) / span : 0;
        return trace.values[k - 1] + t * (trace.values[k] - trace.values[k - 1]);
    }
    return std::nan("");
}

std::string withUnit(double value, const ReadoutFrame& frame) {
    std::string text = fixedText(value, frame.decimals);
    if (!frame.unit.empty()) text += " " + frame.unit;
    return text;
}

// The read-out as lines: what the pointer stands for, then each trace's value there.
std::optional<std::vector<std::string>> readoutLines(const ReadoutFrame& frame, double x,
                                                     double y) {
    const double centreX = (frame.left + frame.right) / 2;
    const double centreY = (frame.top + frame.bottom) / 2;
    const double radius = (frame.right - frame.left) / 2;
    std::vector<std::string> lines;
    double traceX = 0;
    switch (frame.kind) {
        case ReadoutKind::Cartesian: {
            if (!(x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom))
                return std::nullopt;
            traceX = frame.xFrom +
                     (x - frame.left) / (frame.right - frame.left) * (frame.xTo - frame.xFrom);
            const double value = frame.yFrom + (frame.bottom - y) / (frame.bottom - frame.top) *
                                                   (frame.yTo - frame.yFrom);
            lines.push_back(fixedText(traceX, frame.xUnit == "MHz" ? 3 : 1) + " " + frame.xUnit +
                            ": " + frame.quantity + " " + withUnit(value, frame));
            break;
        }
        case ReadoutKind::Polar: {
            const double dx = x - centreX;
            const double up = centreY - y;
            const double fraction = std::hypot(dx, up) / radius;
            if (!(fraction <= 1)) return std::nullopt;
            double degrees = std::atan2(dx, up) * 180 / kPi;
            if (degrees < 0) degrees += 360;
            // The traces run down both sides from forward, the same either way round.
            traceX = degrees <= 180 ? degrees : 360 - degrees;
            const double level = frame.yFrom + fraction * (frame.yTo - frame.yFrom);
            lines.push_back(fixedText(degrees, 1) + " deg: " + frame.quantity + " " +
                            withUnit(level, frame));
            break;
        }
        case ReadoutKind::Smith: {
            const Reflection g{(x - centreX) / radius, (centreY - y) / radius};
            auto reading = impedanceReading(g, frame.yFrom);
            if (!reading) return std::nullopt;
            lines.push_back(*reading);
            break;
        }
    }
    for (const ReadoutTrace& trace : frame.traces) {
        const double value = valueAt(trace, traceX);
        if (std::isfinite(value)) lines.push_back(trace.name + " " + withUnit(value, frame));
    }
    return lines;
}

std::optional<std::vector<std::string>> readoutLinesAt(const PlotReadout& readout, double x,
                                                       double y) {
    for (const ReadoutFrame& frame : readout.frames) {
        if (auto lines = readoutLines(frame, x, y)) return lines;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> modernReadout(const PlotReadout& readout, double x, double y) {
    const auto lines = readoutLinesAt(readout, x, y);
    if (!lines) return std::nullopt;
    std::string text = lines->front();
    for (size_t k = 1; k < lines->size(); ++k)
        text += (k == 1 ? "  |  " : ", ") + (*lines)[k];
    return text;
}

bool pinMarker(Canvas& canvas, const PlotReadout& readout, double x, double y) {
    const auto lines = readoutLinesAt(readout, x, y);
    if (!lines) return false;
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kModernMarker);
    canvas.line(x - kMarkerSize, y, x + kMarkerSize, y);
    canvas.line(x, y - kMarkerSize, x, y + kMarkerSize);
    canvas.arc(x, y, kMarkerSize - 1, 0, 360);

    // The read-out on a box beside the cross: right of it and below, or on the other side where
    // the picture ends.
    canvas.setFontSize(8);
    double width = 0;
    for (const std::string& line : *lines)
        width = std::max(width, textWidth(canvas, line));
    // Room for a font that paints its letters a little wider than their cells.
    width = width * 1.05 + 8;
    const double height = canvas.letterHeight() * static_cast<double>(lines->size()) + 6;
    double left = x + 2 * kMarkerSize;
    double top = y + 2 * kMarkerSize;
    if (left + width > canvas.logicalWidth()) left = std::max(0.0, x - 2 * kMarkerSize - width);
    if (top + height > canvas.logicalHeight()) top = std::max(0.0, y - 2 * kMarkerSize - height);
    canvas.setColour(kModernGround);
    canvas.filledBox(left, top, left + width, top + height);
    canvas.setColour(kModernMarker);
    canvas.rectangle(left, top, left + width, top + height);
    canvas.setColour(kModernInk);
    double lineTop = top + 3;
    for (const std::string& line : *lines) {
        textAt(canvas, left + 4, lineTop, line);
        lineTop += canvas.letterHeight();
    }
    return true;
}

}  // namespace quelmar
