#include "engine/engine_deck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace quelmar {

namespace {

// Wires whose axes come closer than this many times the sum of their radii are refused: the
// solver's thin-wire model no longer holds there (1 mm apart at 2.5 mm radius it gives a negative
// resistance and no radiation at all).
constexpr double kClosestApproachInRadii = 1.5;

// The control cards' field layout: four whole numbers, then six real numbers.
constexpr int kControlIntegers = 4;
constexpr int kControlReals = 6;
constexpr long kPatternRequestFlags[] = {0, 1000};  // XNDA: total power gain, no extra tables

struct Vector3 {
    double x = 0, y = 0, z = 0;
};
Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 operator*(Vector3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Wire {
    long tag = 0;
    long segments = 0;
    Vector3 start, end;
    double radius = 0;
    int firstSegment = 0;  // absolute number of its first segment
};

// The shortest distance between two line segments of non-zero length.
double segmentDistance(const Wire& a, const Wire& b) {
    Vector3 d1 = a.end - a.start;
    Vector3 d2 = b.end - b.start;
    Vector3 r = a.start - b.start;
    double aa = dot(d1, d1), ee = dot(d2, d2), ff = dot(d2, r);
    double c = dot(d1, r), bb = dot(d1, d2);
    double denominator = aa * ee - bb * bb;
    double s = denominator > 0 ? std::clamp((bb * ff - c * ee) / denominator, 0.0, 1.0) : 0.0;
    double t = (bb * s + ff) / ee;
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / aa, 0.0, 1.0);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((bb - c) / aa, 0.0, 1.0);
    }
    Vector3 gap = (a.start + d1 * s) - (b.start + d2 * t);
    return std::sqrt(dot(gap, gap));
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

std::optional<long> parseWhole(std::string_view field) {
    size_t i = field.size() > 0 && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    if (i == field.size() || field.size() > 10) return std::nullopt;
    for (size_t j = i; j < field.size(); ++j) {
        if (field[j] < '0' || field[j] > '9') return std::nullopt;
    }
    return std::strtol(std::string(field).c_str(), nullptr, 10);
}

// A real number as the solver reads it (strtod in the C locale); nothing for a field that is not
// wholly a finite number.
std::optional<double> parseReal(std::string_view field) {
    std::string text(field);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

struct NumericCard {
    std::vector<long> whole;
    std::vector<double> real;
};

// The numeric fields of a card: `wholeCount` whole numbers, then `realCount` real numbers; missing
// fields read as 0, as the solver reads them, unless every field is required.
std::optional<NumericCard> parseNumbers(std::string_view fields, int wholeCount, int realCount,
                                        bool allRequired, std::string& problem,
                                        std::string_view mnemonic, int line) {
    auto parts = splitFields(fields);
    std::string where = std::string(mnemonic) + " card on line " + std::to_string(line);
    if (parts.size() > static_cast<size_t>(wholeCount + realCount)) {
        problem = where + " has too many fields";
        return std::nullopt;
    }
    if (allRequired && parts.size() < static_cast<size_t>(wholeCount + realCount)) {
        problem = where + " has too few fields";
        return std::nullopt;
    }
    NumericCard card;
    for (int i = 0; i < wholeCount + realCount; ++i) {
        bool present = static_cast<size_t>(i) < parts.size();
        if (i < wholeCount) {
            auto value = present ? parseWhole(parts[i]) : std::optional<long>(0);
            if (!value) {
                problem = where + ": field " + std::to_string(i + 1) + " must be a whole number";
                return std::nullopt;
            }
            card.whole.push_back(*value);
        } else {
            auto value = present ? parseReal(parts[i]) : std::optional<double>(0.0);
            if (!value) {
                problem = where + ": field " + std::to_string(i + 1) + " is not a number";
                return std::nullopt;
            }
            card.real.push_back(*value);
        }
    }
    return card;
}

enum class Section { Comments, Geometry, Control, Ended };

}  // namespace

double sweepFrequency(const CheckedDeck& deck, int index) {
    double frequency = deck.firstFrequencyMHz;
    for (int i = 0; i < index; ++i)
        frequency += deck.stepMHz;
    return frequency;
}

DeckCheck checkEngineDeck(std::string_view text) {
    DeckCheck result;
    CheckedDeck deck;
    std::string problem;
    auto refuse = [&](std::string why) {
        result.problem = std::move(why);
        return result;
    };

    std::vector<Wire> wires;
    std::map<long, size_t> wireByTag;
    Section section = Section::Comments;
    bool haveExcitation = false, haveFrequency = false, havePattern = false, haveKernel = false;
    int lineNumber = 0;
    size_t position = 0;
    while (position < text.size() && section != Section::Ended) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        std::string where = "line " + std::to_string(lineNumber);
        if (line.size() > kMaxCardWidth) return refuse(where + " is longer than 132 characters");
        bool control = std::any_of(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
        });
        if (control) return refuse(where + " holds a control character");
        if (line[0] == ' ' || line[0] == '\t') {
            return refuse(where + " starts with a blank (the solver would skip it)");
        }
        if (line.size() < 2) return refuse(where + " is not a card");
        std::string mnemonic(line.substr(0, 2));
        std::string_view fields = line.substr(2);

        if (section == Section::Comments) {
            if (mnemonic == "CE") {
                section = Section::Geometry;
            } else if (mnemonic != "CM") {
                return refuse("the deck must start with comment cards ended by CE (" + where +
                              " holds " + mnemonic + ")");
            }
        } else if (section == Section::Geometry) {
            if (mnemonic == "GW") {
                auto card = parseNumbers(fields, 2, 7, true, problem, mnemonic, lineNumber);
                if (!card) return refuse(problem);
                Wire wire;
                wire.tag = card->whole[0];
                wire.segments = card->whole[1];
                wire.start = {card->real[0], card->real[1], card->real[2]};
                wire.end = {card->real[3], card->real[4], card->real[5]};
                wire.radius = card->real[6];
                std::string name = "wire " + std::to_string(wire.tag);
                if (wire.tag < 1)
                    return refuse("GW card on " + where + ": the tag must be 1 or more");
                if (wireByTag.count(wire.tag)) return refuse(name + " is defined twice");
                if (wire.segments < 1) return refuse(name + " has no segments");
                if (wire.radius <= 0) return refuse(name + " has a radius of 0 or below");
                Vector3 along = wire.end - wire.start;
                if (dot(along, along) <= 0) return refuse(name + " has a length of 0");
                wire.firstSegment = deck.totalSegments + 1;
                if (deck.totalSegments + wire.segments > kMaxTotalSegments) {
                    return refuse("the deck has more than " + std::to_string(kMaxTotalSegments) +
                                  " segments");
                }
                deck.totalSegments += static_cast<int>(wire.segments);
                wireByTag[wire.tag] = wires.size();
                wires.push_back(wire);
            } else if (mnemonic == "GE") {
                auto card = parseNumbers(fields, kControlIntegers, kControlReals, false, problem,
                                         mnemonic, lineNumber);
                if (!card) return refuse(problem);
                if (card->whole[0] != 0) return refuse("only free space is supported (GE 0)");
                if (wires.empty()) return refuse("the deck has no wires");
                deck.geometryEndCard = deck.cards.size();
                section = Section::Control;
            } else {
                return refuse("unexpected " + mnemonic + " card among the wires on " + where);
            }
        } else {
            if (havePattern && mnemonic != "EN") {
                return refuse("RP must be the last card before EN (" + where + " holds " +
                              mnemonic + ")");
            }
            if (mnemonic == "EN") {
                section = Section::Ended;
            } else if (mnemonic == "EK" || mnemonic == "EX" || mnemonic == "LD" ||
                       mnemonic == "FR" || mnemonic == "RP") {
                auto card = parseNumbers(fields, kControlIntegers, kControlReals, false, problem,
                                         mnemonic, lineNumber);
                if (!card) return refuse(problem);
                const auto& n = card->whole;
                const auto& r = card->real;
                if (mnemonic == "EK") {
                    if (haveKernel) return refuse("more than one EK card");
                    if (n[0] != 0 && n[0] != -1)
                        return refuse("EK card on " + where + " is not valid");
                    haveKernel = true;
                } else if (mnemonic == "EX") {
                    if (haveExcitation) return refuse("more than one EX card");
                    if (n[0] != 0) return refuse("only a voltage source (EX 0) is supported");
                    if (n[3] != 0) return refuse("EX card on " + where + ": field 4 must be 0");
                    if (r[0] == 0 && r[1] == 0) return refuse("the source voltage is 0");
                    if (n[1] == 0) {
                        auto owner = std::find_if(wires.begin(), wires.end(), [&](const Wire& w) {
                            return n[2] >= w.firstSegment && n[2] < w.firstSegment + w.segments;
                        });
                        if (owner == wires.end())
                            return refuse("the source segment does not exist");
                        deck.sourceTag = static_cast<int>(owner->tag);
                    } else {
                        auto found = wireByTag.find(n[1]);
                        if (found == wireByTag.end())
                            return refuse("the source wire does not exist");
                        const Wire& wire = wires[found->second];
                        if (n[2] < 1 || n[2] > wire.segments) {
                            return refuse("the source segment does not exist");
                        }
                        deck.sourceTag = static_cast<int>(wire.tag);
                    }
                    haveExcitation = true;
                } else if (mnemonic == "LD") {
                    if (n[0] < 0 || n[0] > 5)
                        return refuse("LD card on " + where + " is not valid");
                    long last = deck.totalSegments;
                    if (n[1] != 0) {
                        auto found = wireByTag.find(n[1]);
                        if (found == wireByTag.end()) return refuse("a loaded wire does not exist");
                        last = wires[found->second].segments;
                    }
                    bool inRange = n[2] >= 0 && n[2] <= last && n[3] >= 0 && n[3] <= last &&
                                   (n[2] == 0 || n[3] == 0 || n[2] <= n[3]);
                    if (!inRange) return refuse("LD card on " + where + " names missing segments");
                    if (n[0] == 5 && r[0] <= 0) {
                        return refuse("LD card on " + where + ": the conductivity must be above 0");
                    }
                } else if (mnemonic == "FR") {
                    if (haveFrequency) return refuse("more than one FR card");
                    if (n[0] != 0)
                        return refuse("only a linear frequency sweep (FR 0) is supported");
                    if (n[1] < 1 || n[1] > kMaxFrequencies) {
                        return refuse("the FR card asks for " + std::to_string(n[1]) +
                                      " frequencies");
                    }
                    auto parts = splitFields(fields);
                    deck.frequencyCount = static_cast<int>(n[1]);
                    deck.firstFrequencyMHz = r[0];
                    deck.stepMHz = r[1];
                    deck.firstFrequencyText = parts.size() > 4 ? std::string(parts[4]) : "0";
                    deck.stepText = parts.size() > 5 ? std::string(parts[5]) : "0";
                    double last = sweepFrequency(deck, deck.frequencyCount - 1);
                    if (!(deck.firstFrequencyMHz > 0) || !(last > 0) || !std::isfinite(last)) {
                        return refuse("every frequency must be above 0 MHz");
                    }
                    deck.frequencyCard = deck.cards.size();
                    haveFrequency = true;
                } else {  // RP
                    if (!haveFrequency) return refuse("FR must come before RP");
                    if (!haveExcitation) return refuse("EX must come before RP");
                    if (n[0] != 0) return refuse("only a free-space pattern (RP 0) is supported");
                    if (n[1] < 1 || n[2] < 1 || n[1] * n[2] > kMaxPatternPoints) {
                        return refuse("the RP card asks for no points or too many");
                    }
                    if (std::find(std::begin(kPatternRequestFlags), std::end(kPatternRequestFlags),
                                  n[3]) == std::end(kPatternRequestFlags)) {
                        return refuse("RP card on " + where + ": field 4 must be 0 or 1000");
                    }
                    deck.patternPoints = static_cast<int>(n[1] * n[2]);
                    havePattern = true;
                }
            } else {
                return refuse("unknown card " + mnemonic + " on " + where);
            }
        }
        deck.cards.emplace_back(line);
    }
    if (section != Section::Ended) return refuse("the deck has no EN card");
    if (!haveExcitation) return refuse("the deck has no EX card");
    if (!haveFrequency) return refuse("the deck has no FR card");
    if (!havePattern) return refuse("the deck has no RP card");

    for (size_t i = 0; i < wires.size(); ++i) {
        for (size_t j = i + 1; j < wires.size(); ++j) {
            double distance = segmentDistance(wires[i], wires[j]);
            if (distance < kClosestApproachInRadii * (wires[i].radius + wires[j].radius)) {
                return refuse("wires " + std::to_string(wires[i].tag) + " and " +
                              std::to_string(wires[j].tag) + " coincide, cross or nearly touch");
            }
        }
    }
    result.deck = std::move(deck);
    return result;
}

std::string solverDeckText(const CheckedDeck& deck, int first, int count) {
    std::string text;
    for (size_t i = 0; i < deck.cards.size(); ++i) {
        if (i == deck.frequencyCard && (first != 0 || count != deck.frequencyCount)) {
            std::string start = deck.firstFrequencyText;
            if (first != 0) {
                std::array<char, 64> buffer{};
                auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                             sweepFrequency(deck, first));
                start.assign(buffer.data(),
                             written.ptr);  // the shortest text that reads back exactly
            }
            text += "FR 0 " + std::to_string(count) + " 0 0 " + start + " " + deck.stepText;
        } else {
            text += deck.cards[i];
        }
        text += '\n';
        if (i == deck.geometryEndCard) text += "PT -1\n";
    }
    return text;
}

}  // namespace quelmar
