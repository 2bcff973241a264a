#include "design/program_options.h"

#include <cmath>
#include <initializer_list>

#include "design/text_records.h"
#include "platform/file_io.h"

namespace quelmar {

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

int16_t storedBoolean(bool value) {
    return value ? kTrue : kFalse;
}

// Reads one 16-bit field into target when it is one of the allowed values.
void readChoice(FieldReader& reader, int16_t& target, std::initializer_list<int16_t> allowed) {
    auto value = reader.readInt16();
    if (!value) return;
    for (int16_t candidate : allowed) {
        if (*value == candidate) target = *value;
    }
}

void readRange(FieldReader& reader, int16_t& target, int16_t lowest, int16_t highest) {
    auto value = reader.readInt16();
    if (value && *value >= lowest && *value <= highest) target = *value;
}

void readBoolean(FieldReader& reader, bool& target) {
    auto value = reader.readInt16();
    if (value && (*value == kTrue || *value == kFalse)) target = *value == kTrue;
}

}  // namespace

float gainInUnit(float gain, int16_t fromDbi, int16_t toDbi) {
    if (fromDbi == toDbi) return gain;
    return static_cast<float>(gain + (toDbi == 1 ? kDipoleGainDb : -kDipoleGainDb));
}

std::string optionsFileText(const ProgramOptions& o) {
    std::vector<std::string> lines;
    lines.push_back(std::string(kOptionsHeader));
    for (int16_t value : {o.boomCorrectionMethod, o.scalingMethod, o.classicPrecision,
                          storedBoolean(o.autoExtendedKernel), storedBoolean(o.necTerminatePrompt),
                          o.necSegments}) {
        lines.push_back(PrintLine().number(value).str());
    }
    lines.push_back(PrintLine().number(o.conductivity).str());
    lines.push_back(PrintLine().textField(o.conductivityName).str());
    for (int16_t value :
         {o.basicCalcModel, o.patternCalcModel, o.sweepCalcModel, o.autoCalcModel, o.graphStyle,
          storedBoolean(o.showMinus3dBLine), o.patternPlanes, o.gainInDbi, o.sidelobeFloorDb}) {
        lines.push_back(PrintLine().number(value).str());
    }
    return joinLines(lines);
}

bool hasCurrentOptionsHeader(std::string_view text) {
    FieldReader reader(text);
    auto header = reader.readText();
    return header && *header == kOptionsHeader;
}

ProgramOptions parseOptionsFile(std::string_view text) {
    ProgramOptions o;
    FieldReader reader(text);
    reader.readText();  // "NEW OPTIONS"
    // Every read below leaves its field at the default when the field is bad or missing.
    readChoice(reader, o.boomCorrectionMethod, {0, 1});
    readChoice(reader, o.scalingMethod, {0, 1});
    readChoice(reader, o.classicPrecision, {0, 1});
    readBoolean(reader, o.autoExtendedKernel);
    readBoolean(reader, o.necTerminatePrompt);
    readRange(reader, o.necSegments, 5, 33);
    if (auto conductivity = reader.readNumber(); conductivity && *conductivity >= 0) {
        o.conductivity = *conductivity;
    }
    if (auto name = reader.readText()) o.conductivityName = *name;
    // 3 is the Fast MoM model, and 4 Fast MoM with NEC 2 on one plot (model_kind.h).
    readChoice(reader, o.basicCalcModel, {0, 1, 3});
    readChoice(reader, o.patternCalcModel, {0, 1, 2, 3, 4});
    readChoice(reader, o.sweepCalcModel, {0, 1, 2, 3, 4});
    readChoice(reader, o.autoCalcModel, {0, 1, 3});
    readChoice(reader, o.graphStyle, {0, 1, 2});
    readBoolean(reader, o.showMinus3dBLine);
    readChoice(reader, o.patternPlanes, {0, 1, 2});
    readChoice(reader, o.gainInDbi, {0, 1});
    readRange(reader, o.sidelobeFloorDb, 20, 60);
    return o;
}

namespace {

std::string optionsPath(const std::string& dir) {
    return dir + std::string(kOptionsFileName);
}

}  // namespace

void discardOldOptions(const std::string& dir) {
    std::string path = optionsPath(dir);
    if (!fileExists(path)) return;
    auto text = readWholeFile(path, kMaxOptionsFileBytes);
    if (text && !hasCurrentOptionsHeader(*text)) removeFile(path);
}

ProgramOptions readOptions(const std::string& dir) {
    auto text = readWholeFile(optionsPath(dir), kMaxOptionsFileBytes);
    if (!text || !hasCurrentOptionsHeader(*text)) return ProgramOptions{};
    return parseOptionsFile(*text);
}

bool writeOptionsFile(const std::string& dir, const ProgramOptions& options) {
    try {
        return writeFileAtomically(optionsPath(dir), optionsFileText(options));
    } catch (const NonFiniteNumber&) {
        return false;
    }
}

std::optional<size_t> conductivityEntryIndex(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    for (size_t i = 0; i < kConductivityEntries.size(); ++i) {
        if (kConductivityEntries[i].text.substr(0, 2) == text.substr(0, 2)) return i;
    }
    return std::nullopt;
}

double conductivityOfEntry(std::string_view text) {
    const auto index = conductivityEntryIndex(text);
    return index ? kConductivityEntries[*index].conductivity : 0;
}

}  // namespace quelmar
