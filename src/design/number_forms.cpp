#include "design/number_forms.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace quelmar {

namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

// General form with the given significant digits, C locale, exponent letter upper case:
// "0.75", "-0.5", "1.5E-05", "299.7925".
std::string generalDigits(double value, int digits) {
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

std::string plainFromGeneral(std::string text) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return (negative ? "-" : " ") + text;
}

std::string bareFromGeneral(std::string text) {
    return text;
}

// Decimal digits of |value| rounded to the given significant digits: the digits (no leading
// zeros unless the value is 0) and the power of ten of the first digit.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

DecimalDigits decimalDigits(double value, int significant) {
    DecimalDigits d;
    if (!std::isfinite(value) || value == 0) {
        d.digits = "0";
        return d;
    }
    d.negative = value < 0;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, significant - 1);
    std::string text(buffer, result.ptr);  // d.ddddddde+XX
    auto ePos = text.find('e');
    for (size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    d.exponent = std::stoi(text.substr(ePos + 1));
    return d;
}

std::string patternFromDigits(const DecimalDigits& value, std::string_view pattern) {
    // Split the pattern into a literal prefix, the digit places and a literal suffix.
    auto isPlace = [](char c) { return c == '#' || c == '0' || c == '.'; };
    size_t first = 0;
    while (first < pattern.size() && !isPlace(pattern[first]))
        ++first;
    size_t last = first;
    while (last < pattern.size() && isPlace(pattern[last]))
        ++last;
    std::string_view prefix = pattern.substr(0, first);
    std::string_view places = pattern.substr(first, last - first);
    std::string_view suffix = pattern.substr(last);

    size_t point = places.find('.');
    bool hasPoint = point != std::string_view::npos;
    std::string_view integerPlaces = places.substr(0, hasPoint ? point : places.size());
    std::string_view fractionPlaces = hasPoint ? places.substr(point + 1) : std::string_view{};
    int decimals = static_cast<int>(fractionPlaces.size());
    int minIntegerDigits = 0;
    for (char c : integerPlaces)
        minIntegerDigits += c == '0' ? 1 : 0;
    int minFractionDigits = 0;
    for (int i = 0; i < decimals; ++i) {
        if (fractionPlaces[i] == '0') minFractionDigits = i + 1;
    }

    // Digits by power of ten: position p holds the digit of 10^p, for p from top down to
    // -decimals, with one more position below for rounding.
    int top = std::max(value.exponent, 0) + 1;  // one spare position for a carry
    int bottom = -decimals;
    std::string digits(static_cast<size_t>(top - bottom + 1), '0');
    auto slot = [&](int power) -> char& { return digits[static_cast<size_t>(top - power)]; };
    bool roundUp = false;
    for (size_t i = 0; i < value.digits.size(); ++i) {
        int power = value.exponent - static_cast<int>(i);
        if (power >= bottom) {
            slot(power) = value.digits[i];
        } else if (power == bottom - 1) {
            roundUp = value.digits[i] >= '5';  // halves away from zero
        }
    }
    if (roundUp) {
        int power = bottom;
        while (true) {
            char& c = slot(power);
            if (c == '9') {
                c = '0';
                ++power;
            } else {
                ++c;
                break;
            }
        }
    }
    std::string integerDigits = digits.substr(0, static_cast<size_t>(top + 1));
    std::string fractionDigits = digits.substr(static_cast<size_t>(top + 1));
    size_t nonZero = integerDigits.find_first_not_of('0');
    integerDigits = nonZero == std::string::npos ? "" : integerDigits.substr(nonZero);
    while (static_cast<int>(integerDigits.size()) < minIntegerDigits) {
        integerDigits.insert(0, "0");
    }
    bool isZero = integerDigits.find_first_not_of('0') == std::string::npos &&
                  fractionDigits.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(fractionDigits.size()) > minFractionDigits &&
           fractionDigits.back() == '0') {
        fractionDigits.pop_back();
    }

    std::string text;
    if (value.negative && !isZero) text += '-';
    text += prefix;
    text += integerDigits;
    if (hasPoint) text += '.';
    text += fractionDigits;
    text += suffix;
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number at the start of text (sign, digits, point, exponent); 0 when there is
// none. The text must not start with a blank.
size_t numberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponentDigits = 0;
        while (j < text.size() && isDigit(text[j]))
            ++j, ++exponentDigits;
        if (exponentDigits > 0) i = j;
    }
    return i;
}

// Power of ten of the first significant digit of an unsigned number text with an upper-case
// exponent letter; only used to tell an overflow from an underflow.
long decimalMagnitude(const std::string& text) {
    size_t ePos = text.find('E');
    std::string mantissa = text.substr(0, ePos);
    long exponent = 0;
    if (ePos != std::string::npos) {
        std::string digits = text.substr(ePos + 1);
        bool negative = !digits.empty() && digits[0] == '-';
        for (char c : digits) {
            if (isDigit(c) && exponent < 100000) exponent = exponent * 10 + (c - '0');
        }
        if (negative) exponent = -exponent;
    }
    size_t point = mantissa.find('.');
    std::string integerPart = mantissa.substr(0, point);
    size_t firstNonZero = integerPart.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        return static_cast<long>(integerPart.size() - firstNonZero) - 1 + exponent;
    }
    std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
    size_t zeros = fraction.find_first_not_of('0');
    if (zeros == std::string::npos) return -100000;  // the value is 0
    return -static_cast<long>(zeros) - 1 + exponent;
}

double convertNumber(std::string_view number) {
    std::string text(number);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    for (char& c : text) {
        if (c == 'D' || c == 'd' || c == 'e') c = 'E';
    }
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = decimalMagnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

std::string plainForm(float value) {
    return plainFromGeneral(generalDigits(value, kSingleDigits));
}
std::string plainForm(double value) {
    return plainFromGeneral(generalDigits(value, kDoubleDigits));
}
std::string plainForm(int value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string bareForm(float value) {
    return bareFromGeneral(generalDigits(value, kSingleDigits));
}
std::string bareForm(double value) {
    return bareFromGeneral(generalDigits(value, kDoubleDigits));
}
std::string bareForm(int value) {
    return std::to_string(value);
}

std::string patternForm(float value, std::string_view pattern) {
    return patternFromDigits(decimalDigits(value, kSingleDigits), pattern);
}
std::string patternForm(double value, std::string_view pattern) {
    return patternFromDigits(decimalDigits(value, kDoubleDigits), pattern);
}

double leadingNumber(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    size_t length = numberLength(text);
    if (length == 0) return 0;
    double value = convertNumber(text.substr(0, length));
    return std::isfinite(value) ? value : 0;
}

std::optional<double> parseNumberField(std::string_view field) {
    size_t length = numberLength(field);
    if (length == 0 || length != field.size()) return std::nullopt;
    double value = convertNumber(field);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double roundHalfEven(double value) {
    return std::nearbyint(value);
}

std::optional<int16_t> toInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double rounded = roundHalfEven(value);
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

float log10Single(float x) {
    return static_cast<float>(std::log(static_cast<double>(x)) * 0.434294481903252);
}

DateTime currentDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string formatDate(const DateTime& when) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", when.month, when.day, when.year);
    return buffer;
}

std::string formatTime(const DateTime& when) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", when.hour, when.minute, when.second);
    return buffer;
}

}  // namespace quelmar
