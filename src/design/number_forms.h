// How numbers become text and text becomes numbers, everywhere in the program.
//
// Plain form: a sign place (a blank for zero or more, a minus for negative values), no zero
// before the point below 1 (" .75", "-.5"), up to 7 significant digits for single precision and
// 15 for double precision, trailing zeros dropped, exponent form outside 1E-04 .. the digit count.
// Bare form: the same digits without the sign blank and with "0." below 1.
// Pattern form: "#0.0###" and the like; rounded halves away from zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/physical_constants.h"

namespace quelmar {

std::string plainForm(float value);
std::string plainForm(double value);
std::string plainForm(int value);

std::string bareForm(float value);
std::string bareForm(double value);
std::string bareForm(int value);

// Pattern form of a single-precision value (the value is first taken to its 7 significant
// digits, as the plain form shows it) or of a double-precision value (15 digits).
std::string patternForm(float value, std::string_view pattern);
std::string patternForm(double value, std::string_view pattern);

// The number at the start of a text: blanks skipped, an optional sign, digits with one decimal
// point, an optional exponent. A text that does not start with a number gives 0.
double leadingNumber(std::string_view text);

// A whole field that is exactly one number in the syntax above (no other characters); nothing
// otherwise. Used by the file readers, where a field that is not a number is an error.
std::optional<double> parseNumberField(std::string_view field);

// A real value taken to the nearest integer, halves to the even neighbour.
double roundHalfEven(double value);
// The same, stored into a 16-bit integer; nothing when the result does not fit.
std::optional<int16_t> toInt16(double value);

// Single-precision common logarithm: ln(x) x 0.434294481903252 rounded to single.
float log10Single(float x);

struct DateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateTime currentDateTime();
std::string formatDate(const DateTime& when);  // mm-dd-yyyy
std::string formatTime(const DateTime& when);  // hh:mm:ss, 24-hour clock

}  // namespace quelmar
