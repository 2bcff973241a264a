#include "drawing/picture_record.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace quelmar {

namespace {

constexpr std::string_view kFirstLine = "quelmar-picture-record 1";
constexpr int kLastKind = static_cast<int>(CanvasOperation::Kind::Triangle);
constexpr int kLastPen = static_cast<int>(PenStyle::Dotted);
constexpr double kMaxFontPoints = 1000;
constexpr long long kMaxTextBytes = 1 << 20;  // of a caption, a tag or one text

void appendNumber(std::string& text, double value) {
    std::array<char, 32> buffer{};
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text += ' ';
    text.append(buffer.data(), written.ptr);
}

void appendNumber(std::string& text, long long value) {
    text += ' ';
    text += std::to_string(value);
}

// Reads the record from front to back; any failure leaves a problem and stops every later read.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : rest_(text) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    bool atEnd() const { return rest_.empty(); }

    // The next line, split at blanks; nothing (and a problem) when there is none.
    std::optional<std::vector<std::string_view>> fields(std::string_view what) {
        if (failed()) return std::nullopt;
        const size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return fail("the record ends before " + std::string(what));
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        std::vector<std::string_view> parts;
        while (!line.empty()) {
            const size_t blank = line.find(' ');
            parts.push_back(line.substr(0, blank));
            if (blank == std::string_view::npos) break;
            line.remove_prefix(blank + 1);
        }
        return parts;
    }

    // count bytes as they stand, then a line end.
    std::optional<std::string> bytes(size_t count, std::string_view what) {
        if (failed()) return std::nullopt;
        if (count >= rest_.size() || rest_[count] != '\n') {
            return fail("the record ends inside " + std::string(what));
        }
        std::string taken(rest_.substr(0, count));
        rest_.remove_prefix(count + 1);
        return taken;
    }

    std::optional<long long> whole(std::string_view field, long long lowest, long long highest,
                                   std::string_view what) {
        if (failed()) return std::nullopt;
        long long value = 0;
        auto result = std::from_chars(field.data(), field.data() + field.size(), value);
        if (result.ec != std::errc() || result.ptr != field.data() + field.size() ||
            value < lowest || value > highest) {
            return fail(std::string(what) + " is not a whole number from " +
                        std::to_string(lowest) + " to " + std::to_string(highest));
        }
        return value;
    }

    std::optional<double> real(std::string_view field, std::string_view what) {
        if (failed()) return std::nullopt;
        double value = 0;
        auto result = std::from_chars(field.data(), field.data() + field.size(), value);
        if (result.ec != std::errc() || result.ptr != field.data() + field.size() ||
            !std::isfinite(value)) {
            return fail(std::string(what) + " is not a finite number");
        }
        return value;
    }

    std::nullopt_t fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
        return std::nullopt;
    }

  private:
    std::string_view rest_;
    std::string problem_;
};

std::optional<CanvasOperation> readOperation(RecordReader& reader) {
    auto f = reader.fields("an operation");
    if (!f) return std::nullopt;
    if (f->size() != 13) return reader.fail("an operation line has not 13 fields");
    const auto& v = *f;
    CanvasOperation op;
    auto kind = reader.whole(v[0], 0, kLastKind, "the kind of an operation");
    auto x1 = reader.real(v[1], "x1");
    auto y1 = reader.real(v[2], "y1");
    auto x2 = reader.real(v[3], "x2");
    auto y2 = reader.real(v[4], "y2");
    auto x3 = reader.real(v[5], "x3");
    auto y3 = reader.real(v[6], "y3");
    auto start = reader.real(v[7], "a start angle");
    auto end = reader.real(v[8], "an end angle");
    auto colour = reader.whole(v[9], 0, rgbColour(255, 255, 255), "a colour");
    auto pen = reader.whole(v[10], 0, kLastPen, "a pen");
    auto font = reader.real(v[11], "a font size");
    auto textBytes = reader.whole(v[12], 0, kMaxTextBytes, "a text length");
    if (reader.failed()) return std::nullopt;
    if (!(*font > 0 && *font <= kMaxFontPoints)) return reader.fail("a font size is out of range");
    if (*colour >= static_cast<long long>(kPalette.size()) &&
        !isRgbColour(static_cast<int>(*colour)))
        return reader.fail("a colour is out of range");
    auto text = reader.bytes(static_cast<size_t>(*textBytes), "a text");
    if (!text) return std::nullopt;
    op.kind = static_cast<CanvasOperation::Kind>(*kind);
    op.x1 = *x1;
    op.y1 = *y1;
    op.x2 = *x2;
    op.y2 = *y2;
    op.x3 = *x3;
    op.y3 = *y3;
    op.startDegrees = *start;
    op.endDegrees = *end;
    op.colour = static_cast<int>(*colour);
    op.pen = static_cast<PenStyle>(*pen);
    op.fontPoints = *font;
    op.text = std::move(*text);
    return op;
}

std::optional<PlotPicture> readPicture(RecordReader& reader) {
    auto f = reader.fields("a picture");
    if (!f) return std::nullopt;
    if (f->size() != 8 || (*f)[0] != "picture") return reader.fail("a picture line is not one");
    const auto& v = *f;
    auto logicalWidth = reader.real(v[1], "a logical width");
    auto logicalHeight = reader.real(v[2], "a logical height");
    auto pixelWidth = reader.whole(v[3], 1, kMaxRecordPixels, "a pixel width");
    auto pixelHeight = reader.whole(v[4], 1, kMaxRecordPixels, "a pixel height");
    auto count = reader.whole(v[5], 0, kMaxRecordOperations, "an operation count");
    auto captionBytes = reader.whole(v[6], 0, kMaxTextBytes, "a caption length");
    auto tagBytes = reader.whole(v[7], 0, kMaxTextBytes, "a tag length");
    if (reader.failed()) return std::nullopt;
    if (!(*logicalWidth > 0) || !(*logicalHeight > 0)) {
        return reader.fail("a picture has no logical size");
    }
    auto texts = reader.bytes(static_cast<size_t>(*captionBytes + *tagBytes), "a caption");
    if (!texts) return std::nullopt;
    PlotPicture picture;
    picture.canvas = Canvas(*logicalWidth, *logicalHeight, static_cast<int>(*pixelWidth),
                            static_cast<int>(*pixelHeight));
    picture.caption = texts->substr(0, static_cast<size_t>(*captionBytes));
    picture.tag = texts->substr(static_cast<size_t>(*captionBytes));
    for (long long i = 0; i < *count; ++i) {
        auto op = readOperation(reader);
        if (!op) return std::nullopt;
        picture.canvas.append(std::move(*op));
    }
    return picture;
}

}  // namespace

std::string pictureRecordText(const std::vector<PlotPicture>& pictures) {
    std::string text(kFirstLine);
    text += "\npictures";
    appendNumber(text, static_cast<long long>(pictures.size()));
    text += '\n';
    for (const PlotPicture& picture : pictures) {
        const Canvas& c = picture.canvas;
        text += "picture";
        appendNumber(text, c.logicalWidth());
        appendNumber(text, c.logicalHeight());
        appendNumber(text, static_cast<long long>(c.pixelWidth()));
        appendNumber(text, static_cast<long long>(c.pixelHeight()));
        appendNumber(text, static_cast<long long>(c.operations().size()));
        appendNumber(text, static_cast<long long>(picture.caption.size()));
        appendNumber(text, static_cast<long long>(picture.tag.size()));
        text += '\n';
        text += picture.caption;
        text += picture.tag;
        text += '\n';
        for (const CanvasOperation& op : c.operations()) {
            text += std::to_string(static_cast<int>(op.kind));
            for (double value :
                 {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3, op.startDegrees, op.endDegrees})
                appendNumber(text, value);
            appendNumber(text, static_cast<long long>(op.colour));
            appendNumber(text, static_cast<long long>(op.pen));
            appendNumber(text, op.fontPoints);
            appendNumber(text, static_cast<long long>(op.text.size()));
            text += '\n';
            text += op.text;
            text += '\n';
        }
    }
    return text;
}

PictureRecordRead readPictureRecord(std::string_view text) {
    PictureRecordRead read;
    RecordReader reader(text);
    auto first = reader.fields("the first line");
    if (first &&
        (first->size() != 2 || (*first)[0] != "quelmar-picture-record" || (*first)[1] != "1")) {
        reader.fail("this is not a picture record");
    }
    auto count = reader.fields("the picture count");
    std::optional<long long> pictures;
    if (count && (count->size() != 2 || (*count)[0] != "pictures")) {
        reader.fail("the picture count is missing");
    } else if (count) {
        pictures = reader.whole((*count)[1], 0, kMaxRecordPictures, "the picture count");
    }
    for (long long i = 0; pictures && i < *pictures && !reader.failed(); ++i) {
        if (auto picture = readPicture(reader)) read.pictures.push_back(std::move(*picture));
    }
    if (!reader.failed() && !reader.atEnd()) reader.fail("the record goes on after its pictures");
    if (reader.failed()) {
        read.pictures.clear();
        read.problem = reader.problem();
    }
    return read;
}

}  // namespace quelmar
