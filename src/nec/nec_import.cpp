#include "nec/nec_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "design/design_checks.h"
#include "design/messages.h"
#include "design/number_forms.h"
#include "design/text_encoding.h"
#include "design/text_records.h"
#include "nec/card_fields.h"
#include "nec/vector3.h"
#include "platform/file_io.h"

namespace quelmar {

namespace {

// Wires count as parallel when the sine of the angle between them is below this.
constexpr double kParallelTolerance = 1e-3;
// Wire middles may stray from the boom line by this much (m) plus this part of the shortest wire:
// decks give coordinates to a few decimals only. (The shortest, so that one wire far too long
// cannot make every other wire seem to stand in the same place.)
constexpr double kPlaceToleranceMetres = 1e-4;
constexpr double kPlaceToleranceOfLength = 1e-3;
// Whole-number fields longer than this are refused rather than overflowed.
constexpr size_t kMaxWholeDigits = 9;

struct Wire {
    long tag = 0;
    long segments = 0;
    Vector3 start, end;
    double radius = 0;
    int line = 0;

    Vector3 middle() const { return (start + end) * 0.5; }
    double length() const { return norm(end - start); }
};

struct Source {
    long tag = 0;
    long segment = 0;
    int line = 0;
};

// A refusal: the message says which card and why.
struct Refusal {
    std::string message;
};

std::string cardAt(std::string_view mnemonic, int line) {
    return std::string(mnemonic) + " card on line " + std::to_string(line);
}

struct Numbers {
    std::vector<long> whole;
    std::vector<double> real;
};

// The first wholeCount fields as whole numbers and the next realCount as real numbers; missing
// fields are 0 and fields beyond them are not read, as the engine reads a card.
Numbers readNumbers(std::string_view fields, size_t wholeCount, size_t realCount,
                    const std::string& card) {
    auto parts = splitCardFields(fields);
    Numbers numbers;
    for (size_t i = 0; i < wholeCount + realCount; ++i) {
        bool present = i < parts.size();
        std::string field = "field " + std::to_string(i + 1);
        if (i < wholeCount) {
            auto value =
                present ? parseWholeField(parts[i], kMaxWholeDigits) : std::optional<long>(0);
            if (!value) throw Refusal{card + ": " + field + " must be a whole number"};
            numbers.whole.push_back(*value);
        } else {
            auto value = present ? parseNumberField(parts[i]) : std::optional<double>(0.0);
            if (!value) throw Refusal{card + ": " + field + " is not a number"};
            numbers.real.push_back(*value);
        }
    }
    return numbers;
}

// Cards a design cannot hold, with the reason.
struct RefusedCard {
    const char* mnemonic;
    const char* reason;
};
constexpr RefusedCard kRefusedCards[] = {
    {"GA", "an arc is a bent element"},
    {"GH", "a helix is not a straight element"},
    {"GC", "tapered wires cannot be imported"},
    {"GM", "moved or copied wires cannot be imported; write every element as a GW card"},
    {"GR", "copied wires cannot be imported; write every element as a GW card"},
    {"GX", "reflected wires cannot be imported; write every element as a GW card"},
    {"GF", "a structure read from a file cannot be imported"},
    {"SP", "surface patches cannot be imported"},
    {"SM", "surface patches cannot be imported"},
    {"SC", "surface patches cannot be imported"},
    {"GN", "a design is in free space; a ground cannot be imported"},
    {"GD", "a design is in free space; a ground cannot be imported"},
    {"TL", "a transmission line between wires cannot be imported"},
    {"NT", "a network between wires cannot be imported"},
    {"NX", "a deck of several structures cannot be imported"},
};

// Control cards that do not change the antenna: read past.
constexpr const char* kIgnoredCards[] = {"RP", "EK", "PT", "PQ", "XQ", "NE",
                                         "NH", "KH", "CP", "PL", "WG"};

std::string commentText(std::string_view text) {
    std::string cleaned;
    for (char c : text)
        cleaned += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos) return "NONE";
    size_t last = cleaned.find_last_not_of(' ');
    return cleaned.substr(first, last - first + 1);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads the cards one by one, then makes the design of what they describe.
class DeckReader {
  public:
    // One card; false once EN has been read.
    bool card(std::string_view line, int lineNumber);
    DesignRecord design() const;

  private:
    void wireCard(std::string_view fields);
    void scaleCard(std::string_view fields);
    void sourceCard(std::string_view fields);
    void frequencyCard(std::string_view fields);
    void loadCard(std::string_view fields);
    size_t fedWire() const;

    // Places along the boom with the wire standing there, in order.
    using BoomPlaces = std::vector<std::pair<double, size_t>>;
    // Each wire's offset from the fed wire, across the elements; a wire that is not parallel to
    // the fed wire or not centred on the boom is refused.
    std::vector<Vector3> offsetsFromFed(size_t fed, double tolerance) const;
    // The wires' places along the boom line; a wire off the line, or two at one place, is
    // refused.
    BoomPlaces boomPlaces(const std::vector<Vector3>& across, size_t fed, double tolerance) const;
    // Turns the boom so that the reflector stands first; refuses wires that make no Yagi around
    // the fed wire.
    void putReflectorFirst(BoomPlaces& places, size_t fed) const;
    // The design of the wires at their places.
    DesignRecord designOf(const BoomPlaces& places) const;

    std::string card_;  // "GW card on line 7", for the messages
    int line_ = 0;
    std::vector<Wire> wires_;
    std::optional<Source> source_;
    std::optional<double> frequencyMHz_;
    std::optional<std::string> title_;
};

bool DeckReader::card(std::string_view line, int lineNumber) {
    line_ = lineNumber;
    if (line.size() < 2 || !isLetter(line[0]) || !isLetter(line[1])) {
        throw Refusal{"line " + std::to_string(lineNumber) +
                      " is not a card (it does not start with a card name)"};
    }
    std::string mnemonic{upper(line[0]), upper(line[1])};
    card_ = cardAt(mnemonic, lineNumber);
    std::string_view fields = line.substr(2);

    if (mnemonic == "CM" || mnemonic == "CE") {
        // Other programs write their decks in UTF-8; a design's texts are Latin-1.
        if (!title_) title_ = designTextFromAnswer(commentText(fields));
    } else if (mnemonic == "GW") {
        wireCard(fields);
    } else if (mnemonic == "GS") {
        scaleCard(fields);
    } else if (mnemonic == "GE") {
        if (readNumbers(fields, 1, 0, card_).whole[0] != 0) {
            throw Refusal{card_ + ": a design is in free space; a ground cannot be imported"};
        }
    } else if (mnemonic == "EX") {
        sourceCard(fields);
    } else if (mnemonic == "FR") {
        frequencyCard(fields);
    } else if (mnemonic == "LD") {
        loadCard(fields);
    } else if (mnemonic == "EN") {
        return false;
    } else if (std::find(std::begin(kIgnoredCards), std::end(kIgnoredCards), mnemonic) ==
               std::end(kIgnoredCards)) {
        for (const auto& refused : kRefusedCards) {
            if (mnemonic == refused.mnemonic) throw Refusal{card_ + ": " + refused.reason};
        }
        throw Refusal{card_ + ": not a card this program reads"};
    }
    return true;
}

void DeckReader::wireCard(std::string_view fields) {
    Numbers n = readNumbers(fields, 2, 7, card_);
    if (wires_.size() >= static_cast<size_t>(kMaxElements)) {
        throw Refusal{card_ + ": more than " + std::to_string(kMaxElements) +
                      " wires (a design has at most " + std::to_string(kMaxElements) +
                      " elements)"};
    }
    Wire wire;
    wire.tag = n.whole[0];
    wire.segments = n.whole[1];
    wire.start = {n.real[0], n.real[1], n.real[2]};
    wire.end = {n.real[3], n.real[4], n.real[5]};
    wire.radius = n.real[6];
    wire.line = line_;
    if (wire.segments < 1) throw Refusal{card_ + ": the wire has no segments"};
    if (wire.radius == 0) throw Refusal{card_ + ": tapered wires (radius 0) cannot be imported"};
    if (wire.radius < 0) throw Refusal{card_ + ": the radius is below 0"};
    double length = wire.length();
    if (!std::isfinite(length)) throw Refusal{card_ + ": the wire is too large"};
    if (!(length > 0)) throw Refusal{card_ + ": the wire has no length"};
    wires_.push_back(wire);
}

// GS scales everything defined before it, radii included.
void DeckReader::scaleCard(std::string_view fields) {
    double scale = readNumbers(fields, 2, 1, card_).real[0];
    if (!(scale > 0)) throw Refusal{card_ + ": the scale factor must be above 0"};
    for (Wire& wire : wires_) {
        wire.start = wire.start * scale;
        wire.end = wire.end * scale;
        wire.radius *= scale;
        if (!std::isfinite(wire.length()) || !std::isfinite(wire.radius)) {
            throw Refusal{card_ + ": the scaled wires are too large"};
        }
    }
}

void DeckReader::sourceCard(std::string_view fields) {
    Numbers n = readNumbers(fields, 4, 0, card_);
    if (n.whole[0] != 0 && n.whole[0] != 5) {
        throw Refusal{card_ + ": only a voltage source can feed the driven element"};
    }
    if (source_) {
        throw Refusal{card_ + ": a second source (a design has one driven element, fed once)"};
    }
    source_ = Source{n.whole[1], n.whole[2], line_};
}

void DeckReader::frequencyCard(std::string_view fields) {
    if (frequencyMHz_) return;  // the design frequency is the first one
    double frequency = readNumbers(fields, 4, 1, card_).real[0];
    if (!(frequency > 0) || frequency > std::numeric_limits<float>::max()) {
        throw Refusal{card_ + ": the frequency must be above 0 MHz"};
    }
    frequencyMHz_ = frequency;
}

// The wires' conductivity is an option of the program, not part of a design: LD 5 is read past,
// as is LD -1 (no loads). Lumped and distributed loads change the elements.
void DeckReader::loadCard(std::string_view fields) {
    long type = readNumbers(fields, 1, 0, card_).whole[0];
    if (type != 5 && type != -1) {
        throw Refusal{card_ + ": a loaded element cannot be imported (only LD 5, conductivity)"};
    }
}

// The wire the source feeds, found as the engine numbers segments: with a tag, the segment
// counts through the wires of that tag; with tag 0, through all wires.
size_t DeckReader::fedWire() const {
    const std::string card = cardAt("EX", source_->line);
    long segment = source_->segment;
    for (size_t i = 0; i < wires_.size(); ++i) {
        const Wire& wire = wires_[i];
        if (source_->tag != 0 && wire.tag != source_->tag) continue;
        if (segment >= 1 && segment <= wire.segments) {
            // The design feeds its driven element at the centre.
            bool centre = wire.segments % 2 == 1
                              ? segment == (wire.segments + 1) / 2
                              : segment == wire.segments / 2 || segment == wire.segments / 2 + 1;
            if (!centre) {
                throw Refusal{card + ": the source is not at the centre of its wire (segment " +
                              std::to_string(segment) + " of " + std::to_string(wire.segments) +
                              ")"};
            }
            return i;
        }
        segment -= wire.segments;
    }
    if (source_->tag != 0 && std::none_of(wires_.begin(), wires_.end(), [&](const Wire& wire) {
            return wire.tag == source_->tag;
        })) {
        throw Refusal{card + ": no wire has the tag " + std::to_string(source_->tag)};
    }
    throw Refusal{card + ": the source segment does not exist"};
}

DesignRecord DeckReader::design() const {
    if (wires_.empty()) throw Refusal{"No GW card: the deck has no wires"};
    if (!source_) throw Refusal{"No EX card: no wire is fed"};
    if (!frequencyMHz_) throw Refusal{"No FR card: the deck gives no frequency"};
    const size_t fed = fedWire();
    if (wires_.size() < 2) {
        throw Refusal{cardAt("GW", wires_[0].line) + ": a Yagi needs at least two wires"};
    }
    double shortest = wires_[fed].length();
    for (const Wire& wire : wires_)
        shortest = std::min(shortest, wire.length());
    const double tolerance = kPlaceToleranceMetres + kPlaceToleranceOfLength * shortest;

    BoomPlaces places = boomPlaces(offsetsFromFed(fed, tolerance), fed, tolerance);
    putReflectorFirst(places, fed);
    return designOf(places);
}

std::vector<Vector3> DeckReader::offsetsFromFed(size_t fed, double tolerance) const {
    // The fed wire's direction and middle are the reference for all others.
    const Wire& driven = wires_[fed];
    const Vector3 along = (driven.end - driven.start) * (1 / driven.length());
    std::vector<Vector3> across(wires_.size());
    for (size_t i = 0; i < wires_.size(); ++i) {
        const Wire& wire = wires_[i];
        const std::string card = cardAt("GW", wire.line);
        Vector3 direction = (wire.end - wire.start) * (1 / wire.length());
        if (norm(cross(direction, along)) > kParallelTolerance) {
            throw Refusal{card +
                          ": the wire is not parallel to the fed wire (a bent or tilted "
                          "element)"};
        }
        Vector3 offset = wire.middle() - driven.middle();
        if (std::abs(dot(offset, along)) > tolerance) {
            throw Refusal{card + ": the wire is not centred on the boom"};
        }
        across[i] = offset - along * dot(offset, along);
    }
    return across;
}

DeckReader::BoomPlaces DeckReader::boomPlaces(const std::vector<Vector3>& across, size_t fed,
                                              double tolerance) const {
    // The boom runs through the fed wire's middle towards the wire farthest from it.
    size_t farthest = fed;
    for (size_t i = 0; i < across.size(); ++i)
        if (norm(across[i]) > norm(across[farthest])) farthest = i;
    const Vector3 boom = across[farthest] * (1 / norm(across[farthest]));
    BoomPlaces places;
    for (size_t i = 0; i < wires_.size(); ++i) {
        const double place = dot(across[i], boom);
        if (norm(across[i] - boom * place) > tolerance) {
            throw Refusal{cardAt("GW", wires_[i].line) +
                          ": the wire is off the boom line of the other wires"};
        }
        places.emplace_back(place, i);
    }
    std::sort(places.begin(), places.end());
    for (size_t k = 1; k < places.size(); ++k) {
        if (places[k].first - places[k - 1].first <= tolerance) {
            const size_t later = std::max(places[k].second, places[k - 1].second);
            throw Refusal{cardAt("GW", wires_[later].line) +
                          ": the wire stands at the same place on the boom as another"};
        }
    }
    return places;
}

void DeckReader::putReflectorFirst(BoomPlaces& places, size_t fed) const {
    // The reflector is the one wire behind the fed wire; the directors lie ahead of it.
    const std::string fedCard = cardAt("EX", source_->line);
    size_t fedPlace = 0;
    while (places[fedPlace].second != fed)
        ++fedPlace;
    const size_t below = fedPlace, above = places.size() - 1 - fedPlace;
    if (below >= 2 && above >= 2) {
        throw Refusal{fedCard + ": wires on both sides of the fed wire (more than one reflector)"};
    }
    if ((below == 0 && above >= 2) || (above == 0 && below >= 2)) {
        throw Refusal{fedCard + ": all " + std::to_string(places.size() - 1) +
                      " other wires lie on one side of the fed wire (a design has its reflector "
                      "on one side of the driven element and its directors on the other)"};
    }
    bool reversed = above == 1 && below != 1;
    if (above == 1 && below == 1) {
        // One wire on each side: the longer one is the reflector.
        reversed = wires_[places.back().second].length() > wires_[places.front().second].length();
    }
    if (reversed) {
        std::reverse(places.begin(), places.end());
        for (auto& place : places)
            place.first = -place.first;
    }
}

DesignRecord DeckReader::designOf(const BoomPlaces& places) const {
    DesignRecord design = startUpDesign();
    design.title = title_.value_or("NONE");
    design.frequencyMHz = static_cast<float>(*frequencyMHz_);
    design.elementCount = static_cast<int16_t>(wires_.size());
    for (size_t k = 0; k < places.size(); ++k) {
        const Wire& wire = wires_[places[k].second];
        const int element = static_cast<int>(k) + 1;
        const std::string card = cardAt("GW", wire.line);
        design.elementLength[element] = static_cast<float>(wire.length());
        design.elementSpacing[element] = static_cast<float>(places[k].first - places[0].first);
        design.elementDiameter[element] = static_cast<float>(2 * wire.radius);
        for (float value : {design.elementLength[element], design.elementDiameter[element],
                            design.elementSpacing[element]}) {
            if (!std::isfinite(value)) throw Refusal{card + ": the wire is too large"};
        }
        if (design.elementLength[element] == 0 || design.elementDiameter[element] == 0) {
            throw Refusal{card + ": the wire is too small"};
        }
        if (k > 0 && !(design.elementSpacing[element] > design.elementSpacing[element - 1])) {
            throw Refusal{card + ": the wire stands at the same place on the boom as another"};
        }
    }
    design.scaleDiameter = design.elementDiameter[2];
    // What the design file will hold must pass the check every command makes on it.
    if (auto fault = designInputFault(design)) throw Refusal{*fault};
    return design;
}

}  // namespace

NecImport importNecDeckText(std::string_view text) {
    NecImport result;
    if (text.size() > kMaxImportedDeckBytes) {
        result.problem = kTooLarge;
        return result;
    }
    try {
        DeckReader reader;
        int lineNumber = 0;
        size_t start = 0;
        while (start < text.size()) {
            // A line ends at CR LF, LF or a CR alone.
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
            ++lineNumber;
            // Blank lines, remarks and cards with a leading blank: the engine reads past them.
            if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t') continue;
            if (!reader.card(line, lineNumber)) break;
        }
        result.design = reader.design();
    } catch (const Refusal& refusal) {
        result.problem = refusal.message;
    }
    return result;
}

std::string necImportRefusal(const std::string& path, const std::string& problem) {
    // The design check's messages end with their own stop.
    const bool ended = !problem.empty() && (problem.back() == '.' || problem.back() == '!');
    return "The NEC deck " + path + " cannot be imported as a Yagi:" + std::string(kCrLf) +
           problem + (ended ? "" : ".");
}

}  // namespace quelmar
