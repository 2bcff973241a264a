// File > New From > DL6WU Long Yagi: a long Yagi laid out by the DL6WU method for a frequency and a
// boom length (or an element count), with its element diameter and the boom correction for the
// way the elements are mounted. The driven element's length is a starting value: the command
// that makes the design resonates it with the model of the basic calculation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/design_record.h"

namespace quelmar {

// How the elements pass the boom, which sets the boom correction stored with the design.
enum class ElementMounting {
    Insulated,  // through a metal boom, insulated from it
    Bonded,     // through a metal boom and bonded to it
    Above,      // on top of the boom (or a boom that does not conduct): no correction
};

// "insulated", "bonded", "above"; and back (nothing for any other word).
std::string_view mountingWord(ElementMounting mounting);
std::optional<ElementMounting> mountingNamed(std::string_view word);

struct Dl6wuRequest {
    float frequencyMHz = 144.3f;
    // One of the two: the boom from the reflector to the last director, in metres, or the
    // number of elements. With a boom length the element count is the one whose boom comes
    // nearest.
    std::optional<float> boomMetres;
    std::optional<int> elements;
    float elementDiameter = 0.01f;  // m, every element
    // m; nothing: the Boom tool's proposal for the boom's length (proposedBoomDiameter).
    std::optional<float> boomDiameter;
    ElementMounting mounting = ElementMounting::Insulated;
};

inline constexpr int kDl6wuFewestElements = 3;
// The largest element or boom diameter, in wavelengths.
inline constexpr double kDl6wuThickestWavelengths = 0.05;

// Where element n (1 the reflector, 2 the driven element, 3 the first director) stands, in
// wavelengths from the reflector; n from 1 to kMaxElements.
double dl6wuPositionWavelengths(int element);

// The element count (3 to 24) whose boom comes nearest boomWavelengths.
int dl6wuElementsForBoom(double boomWavelengths);

// Why the request cannot be laid out, as a message for the user; nothing when it can.
std::optional<std::string> dl6wuRefusal(const Dl6wuRequest& request);

// The element count of a request without refusal.
int dl6wuElementCount(const Dl6wuRequest& request);

// The design of a request without refusal (throws std::invalid_argument otherwise): every
// element, the frequency, the boom diameter and correction factor, 50 ohms of feed line, a
// title, a source and comments that say how it was made; no results yet.
DesignRecord dl6wuDesign(const Dl6wuRequest& request);

// The boom correction factor for the mounting: the GE3SEK/DL6WU factor of the boom tool for
// insulated elements, twice that for bonded ones, 0 for elements above the boom.
float mountingCorrectionFactor(ElementMounting mounting, float boomDiameter, float frequencyMHz);

}  // namespace quelmar
