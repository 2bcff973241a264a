#include "design/design_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "design/model_kind.h"
#include "design/text_records.h"
#include "platform/file_io.h"

namespace quelmar {

namespace {

struct ReadError : std::runtime_error {
    ReadError() : std::runtime_error("design file read error") {}
};

template <typename T>
T required(std::optional<T> value) {
    if (!value) throw ReadError();
    return *value;
}

// The load values of the fields a design file may not hold.
void resetForLoad(DesignRecord& d, const std::string& path) {
    for (int i = 1; i < kElementSlots; ++i) {
        d.elementLength[i] = d.elementSpacing[i] = d.elementDiameter[i] = 0;
    }
    d.frequencyMHz = 0;
    d.title = d.lastSaved = d.source = d.comments = "NONE";
    d.gainDb = d.frontToBackDb = d.zinReal = d.zinImag = 0;
    d.lastModelName = kNoModelName;
    d.lastSegments.clear();
    d.lastConductivityName.clear();
    d.efficiencyPercent = 100;
    d.matchType = "NONE";
    d.matchParam1 = d.matchParam2 = d.matchParam3 = d.matchParam4 = d.matchParam5 = 0;
    d.boomDiameter = 0;
    d.boomCorrectionFactor = 0;
    d.lineImpedance = 50;
    d.scaleDiameter = 0;
    d.filePath = path;
}

}  // namespace

DesignFileResult parseDesignFile(std::string_view text, const DesignRecord& current,
                                 const std::string& path) {
    DesignFileResult result;
    FieldReader reader(text);
    auto header = reader.readText();
    if (!header || header->compare(0, 6, "QZ9LUM") != 0) {
        result.status = DesignFileStatus::NotDesignFile;
        return result;
    }
    bool version5 = header->size() >= 16 && (*header)[15] == '5';

    DesignRecord d = current;
    resetForLoad(d, path);
    try {
        d.title = required(reader.readText());
        d.lastSaved = required(reader.readText());
        d.source = required(reader.readText());
        d.comments = required(reader.readText());
        d.gainDb = required(reader.readSingle());
        d.frontToBackDb = required(reader.readSingle());
        d.zinReal = required(reader.readSingle());
        d.zinImag = required(reader.readSingle());
        int16_t count = required(reader.readInt16());
        if (count < 0 || count > kMaxElements) throw ReadError();
        d.elementCount = count;
        for (int i = 1; i <= count; ++i) {
            d.elementLength[i] = required(reader.readSingle());
            d.elementSpacing[i] = required(reader.readSingle());
            d.elementDiameter[i] = required(reader.readSingle());
        }
        d.scaleDiameter = d.elementDiameter[2];
        d.frequencyMHz = required(reader.readSingle());
        if (version5) {
            d.efficiencyPercent = required(reader.readSingle());
            d.matchType = required(reader.readText());
            d.matchParam1 = required(reader.readSingle());
            d.matchParam2 = required(reader.readSingle());
            d.matchParam3 = required(reader.readSingle());
            d.matchParam4 = required(reader.readSingle());
            d.matchParam5 = required(reader.readSingle());
            d.boomDiameter = required(reader.readSingle());
            d.boomCorrectionFactor = required(reader.readSingle());
            d.lineImpedance = required(reader.readSingle());
            d.scaleDiameter = required(reader.readSingle());
            d.matchSectionZ0 = required(reader.readSingle());
            d.matchStepUpRatio = required(reader.readSingle());
        }
    } catch (const ReadError&) {
        result.status = DesignFileStatus::ReadError;
        return result;
    }
    markResultsCurrent(d);  // the results a file holds are those of its design
    result.status = DesignFileStatus::Loaded;
    result.design = std::move(d);
    return result;
}

DesignFileResult loadDesignFile(const std::string& path, const DesignRecord& current) {
    auto text = readWholeFile(path, kMaxDesignFileBytes);
    if (!text) return DesignFileResult{DesignFileStatus::CannotOpen, {}};
    return parseDesignFile(*text, current, path);
}

std::optional<std::string> nonFiniteField(const DesignRecord& d) {
    const std::pair<const char*, float> results[] = {
        {"the gain", d.gainDb},
        {"the front-to-back ratio", d.frontToBackDb},
        {"the input resistance", d.zinReal},
        {"the input reactance", d.zinImag},
    };
    for (const auto& [name, value] : results) {
        if (!std::isfinite(value)) return name;
    }
    const int count = std::clamp<int>(d.elementCount, 0, kMaxElements);
    for (int i = 1; i <= count; ++i) {
        const std::pair<const char*, float> element[] = {{"the length", d.elementLength[i]},
                                                         {"the spacing", d.elementSpacing[i]},
                                                         {"the diameter", d.elementDiameter[i]}};
        for (const auto& [name, value] : element) {
            if (!std::isfinite(value))
                return std::string(name) + " of element " + std::to_string(i);
        }
    }
    const std::pair<const char*, float> rest[] = {
        {"the frequency", d.frequencyMHz},
        {"the efficiency", d.efficiencyPercent},
        {"match parameter 1", d.matchParam1},
        {"match parameter 2", d.matchParam2},
        {"match parameter 3", d.matchParam3},
        {"match parameter 4", d.matchParam4},
        {"match parameter 5", d.matchParam5},
        {"the boom diameter", d.boomDiameter},
        {"the boom correction factor", d.boomCorrectionFactor},
        {"the feed-line impedance", d.lineImpedance},
        {"the diameter for the Scale tool", d.scaleDiameter},
        {"the match section impedance", d.matchSectionZ0},
        {"the match step-up ratio", d.matchStepUpRatio},
    };
    for (const auto& [name, value] : rest) {
        if (!std::isfinite(value)) return name;
    }
    return std::nullopt;
}

std::string designFileText(const DesignRecord& d) {
    std::vector<std::string> lines;
    auto textLine = [&](const std::string& text) {
        lines.push_back(PrintLine().textField(text).str());
    };
    auto numberLine = [&](float value) { lines.push_back(PrintLine().number(value).str()); };

    lines.push_back(std::string(kDesignFileHeader));
    textLine(d.title);
    textLine(d.lastSaved);
    textLine(d.source);
    textLine(d.comments);
    numberLine(d.gainDb);
    numberLine(d.frontToBackDb);
    numberLine(d.zinReal);
    numberLine(d.zinImag);
    lines.push_back(PrintLine().number(d.elementCount).str());
    for (int i = 1; i <= d.elementCount; ++i) {
        lines.push_back(PrintLine()
                            .number(d.elementLength[i])
                            .zone()
                            .number(d.elementSpacing[i])
                            .zone()
                            .number(d.elementDiameter[i])
                            .str());
    }
    numberLine(d.frequencyMHz);
    numberLine(d.efficiencyPercent);
    textLine(d.matchType);
    for (float value : {d.matchParam1, d.matchParam2, d.matchParam3, d.matchParam4, d.matchParam5,
                        d.boomDiameter, d.boomCorrectionFactor, d.lineImpedance, d.scaleDiameter,
                        d.matchSectionZ0, d.matchStepUpRatio}) {
        numberLine(value);
    }
    return joinLines(lines);
}

bool writeDesignFile(const std::string& path, const DesignRecord& design) {
    try {
        return writeFileAtomically(path, designFileText(design));
    } catch (const NonFiniteNumber&) {
        return false;
    }
}

}  // namespace quelmar
