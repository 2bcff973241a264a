// The text-record syntax of every text file the program reads and writes: print lines with
// 14-column zones written with CR LF, and input fields read back one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr int kPrintZoneWidth = 14;

// Thrown by PrintLine::number for a value that is not finite (infinite or not a number): no
// file ever gets a made-up number in its place.
struct NonFiniteNumber : std::domain_error {
    NonFiniteNumber() : std::domain_error("a number to be written is not finite") {}
};

// One printed line, built item by item.
class PrintLine {
  public:
    // A text as it is: no quotes, no escaping.
    PrintLine& text(std::string_view item);
    // A text written so that the field reader gives it back whole: a text that holds a comma or
    // a line break, or begins with a blank, a tab or a double quote, goes between double quotes,
    // and a double quote inside it becomes a single quote.
    PrintLine& textField(std::string_view item);
    // A number in the plain form followed by one blank; NonFiniteNumber for a value that is
    // not finite.
    PrintLine& number(float value);
    PrintLine& number(double value);
    PrintLine& number(int16_t value);
    // Blanks up to the start of the next print zone (columns 1, 15, 29, ...).
    PrintLine& zone();

    const std::string& str() const { return line_; }

  private:
    std::string line_;
};

// The lines joined, each one followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Reads input fields one after another. Line ends separate fields like commas; CR LF, LF and a
// lone CR all end a line. Every read that fails leaves nothing behind but a consumed field.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // A text field; nothing at the end of the text (or for an unclosed quote).
    std::optional<std::string> readText();
    // A number field that must be exactly one number; nothing at the end of the text or when
    // the field holds anything else (the field is consumed either way).
    std::optional<double> readNumber();
    // A number that fits into a single-precision value.
    std::optional<float> readSingle();
    // A number taken to the nearest 16-bit integer, halves to even.
    std::optional<int16_t> readInt16();

    bool atEnd() const { return position_ >= text_.size(); }

  private:
    void skipBlanks();
    void finishField();
    bool atLineEnd() const;

    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace quelmar
