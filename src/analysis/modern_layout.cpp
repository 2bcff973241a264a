#include "analysis/modern_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/plot_data.h"
#include "mom/mom_solver.h"

namespace quelmar {

namespace {

constexpr double kHeadingTop = 6;
constexpr double kLegendLineLength = 24;
constexpr double kTickLength = 4;

// Letters of a UTF-8 text: every byte that does not continue a letter.
size_t letterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The byte where the letter with this index starts (the text's size past the last).
size_t byteOfLetter(const std::string& text, size_t letter) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == letter) return i;
        ++seen;
    }
    return text.size();
}

// The decimals a step needs to be written exactly: 0 for 5, 1 for 0.5, 2 for 0.25.
int decimalsOf(double step) {
    for (int decimals = 0; decimals < 6; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return decimals;
    }
    return 6;
}

// The point where the segment from a to b leaves or enters the frame, by the fraction t of the
// segment (Liang and Barsky's parametric clipping): the part inside, if any.
struct Segment {
    double x1, y1, x2, y2;
};
bool clipToFrame(const PlotFrame& f, Segment& s) {
    double t0 = 0;
    double t1 = 1;
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - f.left, f.right - s.x1, s.y1 - f.top, f.bottom - s.y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    s = {s.x1 + t0 * dx, s.y1 + t0 * dy, s.x1 + t1 * dx, s.y1 + t1 * dy};
    return true;
}

}  // namespace

Canvas modernCanvas() {
    return Canvas(kModernWidth, kModernHeight, static_cast<int>(kModernWidth),
                  static_cast<int>(kModernHeight));
}

double roundStep(double span, int maxSteps) {
    if (!(span > 0) || !std::isfinite(span) || maxSteps < 1) return 1;
    const double rough = span / maxSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double mantissa : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (mantissa * power >= rough * (1 - 1e-9)) return mantissa * power;
    }
    return 10 * power;
}

AxisRange fittedRange(double low, double high, double minimumSpan, int maxSteps) {
    if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
        low = 0;
        high = minimumSpan;
    }
    if (high - low < minimumSpan) {
        const double middle = (low + high) / 2;
        low = middle - minimumSpan / 2;
        high = middle + minimumSpan / 2;
    }
    // The step is chosen for the span the round ends give, which can need one step more.
    for (int steps = maxSteps; steps >= 1; --steps) {
        const double step = roundStep(high - low, steps);
        const double from = std::floor(low / step + 1e-9) * step;
        const double to = std::ceil(high / step - 1e-9) * step;
        if ((to - from) / step <= maxSteps + 1e-9) return {from + 0.0, to + 0.0, step};
    }
    const double step = roundStep(high - low, 1);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    const double unit = std::pow(10.0, -decimals);
    if (std::fabs(value) < unit / 2) value = 0;  // no "-0.0"
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string tickText(double value, double step) {
    return fixedText(value, decimalsOf(step));
}

double textWidth(const Canvas& canvas, const std::string& text) {
    return canvas.letterWidth() * static_cast<double>(letterCount(text));
}

void textAt(Canvas& canvas, double x, double y, const std::string& text) {
    canvas.setCursor(x, y);
    canvas.printInline(text);
}

void centredText(Canvas& canvas, double centreX, double y, const std::string& text) {
    textAt(canvas, centreX - textWidth(canvas, text) / 2, y, text);
}

void rightAlignedText(Canvas& canvas, double rightX, double y, const std::string& text) {
    textAt(canvas, rightX - textWidth(canvas, text), y, text);
}

std::vector<std::string> wrappedText(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    std::string rest = text;
    while (!rest.empty()) {
        if (letterCount(rest) <= width) {
            lines.push_back(rest);
            break;
        }
        // The last blank within the width, or a cut at the width.
        const size_t limit = byteOfLetter(rest, width);
        size_t cut = rest.rfind(' ', limit);
        size_t next = cut;
        if (cut == std::string::npos || cut == 0) {
            cut = limit;
            next = limit;
        } else {
            next = cut + 1;
        }
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(next);
    }
    return lines;
}

double drawHeading(Canvas& canvas, const std::string& title, const std::string& subject) {
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kModernInk);
    canvas.setFontSize(10);
    // A margin of 30 units each side: a font paints its letters up to a few hundredths wider
    // than their cells at some sizes.
    const size_t width = static_cast<size_t>((kModernWidth - 60) / canvas.letterWidth());
    double y = kHeadingTop;
    for (const std::string& line : wrappedText(title, width)) {
        centredText(canvas, kModernWidth / 2, y, line);
        y += canvas.letterHeight();
    }
    canvas.setFontSize(8);
    canvas.setColour(kModernFaintInk);
    const size_t subjectWidth = static_cast<size_t>((kModernWidth - 60) / canvas.letterWidth());
    for (const std::string& line : wrappedText(subject, subjectWidth)) {
        centredText(canvas, kModernWidth / 2, y, line);
        y += canvas.letterHeight();
    }
    canvas.setColour(kModernInk);
    return y;
}

double PlotFrame::xAt(double value) const {
    return left + (value - x.from) / (x.to - x.from) * (right - left);
}

double PlotFrame::yAt(double value) const {
    return bottom - (value - y.from) / (y.to - y.from) * (bottom - top);
}

std::vector<double> tickValues(const AxisRange& axis) {
    std::vector<double> values;
    if (!(axis.step > 0) || !(axis.to > axis.from)) return values;
    const double first = std::ceil(axis.from / axis.step - 1e-9) * axis.step;
    for (int k = 0;; ++k) {
        const double value = first + k * axis.step;
        if (value > axis.to + 1e-9 * axis.step || k > 100) break;
        values.push_back(value);
    }
    return values;
}

void drawFrame(Canvas& canvas, const PlotFrame& frame, const std::string& yTitle,
               const std::string& xTitle, int xLabelEvery) {
    canvas.setFontSize(8);
    const std::vector<double> xTicks = tickValues(frame.x);
    const std::vector<double> yTicks = tickValues(frame.y);
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kModernMinorGrid);
    for (double value : xTicks)
        canvas.line(frame.xAt(value), frame.top, frame.xAt(value), frame.bottom);
    for (double value : yTicks)
        canvas.line(frame.left, frame.yAt(value), frame.right, frame.yAt(value));
    canvas.setColour(kModernGrid);
    canvas.rectangle(frame.left, frame.top, frame.right, frame.bottom);

    canvas.setColour(kModernInk);
    const double half = canvas.letterHeight() / 2;
    for (double value : yTicks) {
        const double y = frame.yAt(value);
        canvas.line(frame.left - kTickLength, y, frame.left, y);
        rightAlignedText(canvas, frame.left - kTickLength - 2, y - half,
                         tickText(value, frame.y.step));
    }
    // Below the lowest value's label, which reaches half a line below the frame.
    const double labelY = frame.bottom + std::max(kTickLength + 1, half + 1);
    const int every = std::max(1, xLabelEvery);
    for (size_t k = 0; k < xTicks.size(); ++k) {
        const double x = frame.xAt(xTicks[k]);
        canvas.line(x, frame.bottom, x, frame.bottom + kTickLength);
        if (k % static_cast<size_t>(every) == 0)
            centredText(canvas, x, labelY, tickText(xTicks[k], frame.x.step));
    }
    canvas.setColour(kModernFaintInk);
    textAt(canvas, frame.left - textWidth(canvas, "-000.0") - kTickLength,
           frame.top - 1.5 * canvas.letterHeight() - 2, yTitle);
    if (!xTitle.empty()) {
        centredText(canvas, (frame.left + frame.right) / 2, labelY + canvas.letterHeight(), xTitle);
    }
    canvas.setColour(kModernInk);
}

void drawClippedTrace(Canvas& canvas, const PlotFrame& frame, const std::vector<double>& x,
                      const std::vector<double>& y) {
    const size_t count = std::min(x.size(), y.size());
    for (size_t k = 1; k < count; ++k) {
        if (!std::isfinite(x[k - 1]) || !std::isfinite(y[k - 1]) || !std::isfinite(x[k]) ||
            !std::isfinite(y[k])) {
            continue;
        }
        Segment s{frame.xAt(x[k - 1]), frame.yAt(y[k - 1]), frame.xAt(x[k]), frame.yAt(y[k])};
        if (clipToFrame(frame, s)) canvas.line(s.x1, s.y1, s.x2, s.y2);
    }
}

double drawLegend(Canvas& canvas, double x, double y, const std::vector<LegendEntry>& entries) {
    canvas.setFontSize(8);
    const double rowHeight = canvas.letterHeight() + 2;
    for (const LegendEntry& entry : entries) {
        const double middle = y + canvas.letterHeight() / 2;
        canvas.setColour(entry.colour);
        canvas.setPen(entry.pen);
        canvas.line(x, middle, x + kLegendLineLength, middle);
        canvas.line(x, middle + 1, x + kLegendLineLength, middle + 1);
        canvas.setPen(PenStyle::Solid);
        canvas.setColour(kModernInk);
        textAt(canvas, x + kLegendLineLength + 6, y, entry.text);
        y += rowHeight;
    }
    return y;
}

double drawLegendRow(Canvas& canvas, double x, double y, double right,
                     const std::vector<LegendEntry>& entries) {
    canvas.setFontSize(8);
    const double rowHeight = canvas.letterHeight() + 2;
    double left = x;
    for (const LegendEntry& entry : entries) {
        const double width = kLegendLineLength + 6 + textWidth(canvas, entry.text);
        if (left > x && left + width > right) {
            left = x;
            y += rowHeight;
        }
        drawLegend(canvas, left, y, {entry});
        left += width + 3 * canvas.letterWidth();
    }
    return y + rowHeight;
}

double drawTable(Canvas& canvas, double x, double y, const std::vector<int>& widths,
                 const std::vector<TableRow>& rows, size_t headerRows) {
    canvas.setFontSize(8);
    const double letter = canvas.letterWidth();
    for (size_t r = 0; r < rows.size(); ++r) {
        canvas.setColour(r < headerRows ? kModernFaintInk : rows[r].colour);
        double columnLeft = x;
        for (size_t c = 0; c < rows[r].cells.size() && c < widths.size(); ++c) {
            const double width = widths[c] * letter;
            // A cell longer than its column is cut, so that it never runs into the next.
            std::string cell = rows[r].cells[c];
            if (letterCount(cell) > static_cast<size_t>(widths[c]))
                cell = cell.substr(0, byteOfLetter(cell, static_cast<size_t>(widths[c])));
            if (c == 0) {
                textAt(canvas, columnLeft, y, cell);
            } else {
                rightAlignedText(canvas, columnLeft + width, y, cell);
            }
            columnLeft += width + letter;
        }
        y += canvas.letterHeight();
        if (r + 1 == headerRows) {
            canvas.setColour(kModernGrid);
            double total = 0;
            for (int w : widths)
                total += (w + 1) * letter;
            canvas.line(x, y + 1, x + total - letter, y + 1);
            y += 3;
        }
    }
    canvas.setColour(kModernInk);
    return y;
}

const char* modernShortModelName(ModelKind model) {
    switch (model) {
        case ModelKind::Nec2:
            return "NEC 2";
        case ModelKind::Mom:
            return "Fast MoM";
        case ModelKind::Classic:
            break;
    }
    return "Classic";
}

std::string modernModelName(ModelKind model, const PlotData& data) {
    switch (model) {
        case ModelKind::Nec2:
            return std::string(modernShortModelName(model)) + " (" +
                   std::to_string(data.options.necSegments) + " segments)";
        case ModelKind::Mom: {
            const int modes = momModesOfDesign(data.design, momSettingsOf(data.options));
            if (modes <= 0) return modernShortModelName(model);
            return std::string(modernShortModelName(model)) + " (" + std::to_string(modes) +
                   " modes)";
        }
        case ModelKind::Classic:
            break;
    }
    return modernShortModelName(model);
}

int modernTraceColour(size_t k) {
    return kModernFirstTrace + static_cast<int>(k % kModernTraceColours);
}

}  // namespace quelmar
