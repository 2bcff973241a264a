#include "design/text_records.h"

#include <cmath>
#include <limits>

#include "design/number_forms.h"

namespace quelmar {

PrintLine& PrintLine::text(std::string_view item) {
    line_ += item;
    return *this;
}

PrintLine& PrintLine::textField(std::string_view item) {
    bool quote = item.find_first_of(",\r\n") != std::string_view::npos ||
                 (!item.empty() && (item[0] == ' ' || item[0] == '\t' || item[0] == '"'));
    if (!quote) return text(item);
    line_ += '"';
    for (char c : item)
        line_ += c == '"' ? '\'' : c;
    line_ += '"';
    return *this;
}

PrintLine& PrintLine::number(float value) {
    if (!std::isfinite(value)) throw NonFiniteNumber();
    line_ += plainForm(value);
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::number(double value) {
    if (!std::isfinite(value)) throw NonFiniteNumber();
    line_ += plainForm(value);
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::number(int16_t value) {
    line_ += plainForm(static_cast<int>(value));
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::zone() {
    size_t written = line_.size();
    size_t nextZoneStart = (written / kPrintZoneWidth + 1) * kPrintZoneWidth;
    line_.append(nextZoneStart - written, ' ');
    return *this;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

bool FieldReader::atLineEnd() const {
    return position_ < text_.size() && (text_[position_] == '\r' || text_[position_] == '\n');
}

void FieldReader::skipBlanks() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
        ++position_;
    }
}

// After a field: the blanks that follow it, then one comma or one line end.
void FieldReader::finishField() {
    skipBlanks();
    if (position_ >= text_.size()) return;
    char c = text_[position_];
    if (c == ',') {
        ++position_;
    } else if (c == '\r') {
        ++position_;
        if (position_ < text_.size() && text_[position_] == '\n') ++position_;
    } else if (c == '\n') {
        ++position_;
    }
}

std::optional<std::string> FieldReader::readText() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    std::string field;
    if (text_[position_] == '"') {
        size_t close = text_.find('"', position_ + 1);
        if (close == std::string_view::npos) {
            position_ = text_.size();
            return std::nullopt;
        }
        field = std::string(text_.substr(position_ + 1, close - position_ - 1));
        position_ = close + 1;
    } else {
        size_t end = position_;
        while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' &&
               text_[end] != '\n') {
            ++end;
        }
        field = std::string(text_.substr(position_, end - position_));
        position_ = end;
    }
    finishField();
    return field;
}

std::optional<double> FieldReader::readNumber() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    size_t end = position_;
    while (end < text_.size() && text_[end] != ' ' && text_[end] != '\t' && text_[end] != ',' &&
           text_[end] != '\r' && text_[end] != '\n') {
        ++end;
    }
    std::string_view field = text_.substr(position_, end - position_);
    position_ = end;
    finishField();
    return parseNumberField(field);
}

std::optional<float> FieldReader::readSingle() {
    auto value = readNumber();
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    // Values below the smallest normal single are 0: they mean nothing in a design and would
    // not read back to the same digits.
    if (std::fabs(*value) < std::numeric_limits<float>::min()) return 0.0f;
    return static_cast<float>(*value);
}

std::optional<int16_t> FieldReader::readInt16() {
    auto value = readNumber();
    if (!value) return std::nullopt;
    return toInt16(*value);
}

}  // namespace quelmar
