#include "engine/solver_output.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace quelmar {

namespace {

// The solver prints this gain where no power goes.
constexpr double kGainFloorDbi = -999.99;
constexpr double kMaxEfficiencyPercent = 100.0;
// Token positions in the solver's tables.
constexpr size_t kResistanceToken = 6;
constexpr size_t kReactanceToken = 7;
constexpr size_t kTotalGainToken = 4;

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) parts.push_back(line.substr(start, i - start));
    }
    return parts;
}

std::optional<double> number(std::string_view token) {
    std::string text(token);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;  // may be NaN or infinite: checked afterwards
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(position, end - position));
        position = end + 1;
    }
    return lines;
}

// The program reads the engine's figures in single precision: anything beyond it is as
// meaningless as a value that is not a number.
bool fitsSingle(double value) {
    return std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max();
}

bool contains(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}

struct Block {
    SolverRecord record;
    bool impedance = false;
    bool efficiency = false;
    int patternTables = 0;
    bool average = false;
};

// The impedance rows of the sources, from the third line after the table's title: one per
// source, each on the wire the request names for it.
std::optional<std::string> readImpedanceRows(const std::vector<std::string_view>& lines,
                                             size_t title, const std::vector<int>& sourceTags,
                                             SolverRecord& record) {
    for (size_t s = 0; s < sourceTags.size(); ++s) {
        const size_t at = title + 3 + s;
        if (at >= lines.size()) return "the solver's impedance table is not as expected";
        auto row = tokens(lines[at]);
        auto tag = row.size() > kReactanceToken ? number(row[0]) : std::nullopt;
        auto r = row.size() > kReactanceToken ? number(row[kResistanceToken]) : std::nullopt;
        auto x = row.size() > kReactanceToken ? number(row[kReactanceToken]) : std::nullopt;
        if (!tag || !r || !x || *tag != sourceTags[s]) {
            return "the solver's impedance row is not as expected";
        }
        if (s == 0) {
            record.zinReal = *r;
            record.zinImag = *x;
        } else {
            record.moreSources.push_back({*r, *x});
        }
    }
    return std::nullopt;
}

// The figures of one frequency, checked.
std::optional<std::string> blockProblem(const Block& block, const SolverRequest& request,
                                        const std::string& which) {
    const SolverRecord& record = block.record;
    if (!block.impedance || !block.efficiency || block.patternTables == 0 ||
        (request.averageGain && !block.average)) {
        return "the solver's results for " + which + " are incomplete";
    }
    if (block.patternTables != request.patternTables) {
        return "the solver printed " + std::to_string(block.patternTables) +
               " pattern tables for " + which + ", not " + std::to_string(request.patternTables);
    }
    if (record.gainsDbi.size() != static_cast<size_t>(request.points)) {
        return "the solver gave " + std::to_string(record.gainsDbi.size()) +
               " pattern points for " + which + ", not " + std::to_string(request.points);
    }
    std::vector<double> figures = {record.zinReal, record.zinImag, record.efficiencyPercent};
    for (const auto& source : record.moreSources) {
        figures.push_back(source.real);
        figures.push_back(source.imag);
    }
    if (record.averageGain) figures.push_back(*record.averageGain);
    for (double figure : figures) {
        if (!fitsSingle(figure)) {
            return "the solver gave a value that is not a number or lies beyond single "
                   "precision for " +
                   which;
        }
    }
    bool resistances = record.zinReal > 0;
    for (const auto& source : record.moreSources)
        resistances = resistances && source.real > 0;
    if (!resistances) return "the solver gave an input resistance of 0 or below for " + which;
    if (record.efficiencyPercent < 0 || record.efficiencyPercent > kMaxEfficiencyPercent) {
        return "the solver gave an efficiency outside 0 to 100 percent for " + which;
    }
    if (record.averageGain && !(*record.averageGain > 0)) {
        return "the solver gave an average gain of 0 or below for " + which;
    }
    bool radiates = false;
    for (double gain : record.gainsDbi) {
        if (!fitsSingle(gain)) {
            return "the solver gave a gain that is not a number or lies beyond single "
                   "precision for " +
                   which;
        }
        radiates = radiates || gain > kGainFloorDbi;
    }
    if (!radiates) return "the solver found no radiation at all for " + which;
    return std::nullopt;
}

}  // namespace

SolverOutput readSolverOutput(std::string_view text, const SolverRequest& request) {
    SolverOutput output;
    std::vector<Block> blocks;
    auto lines = splitLines(text);
    auto fail = [&](std::string why) {
        output.records.clear();
        output.problem = std::move(why);
        return output;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (contains(line, "--------- FREQUENCY --------")) {
            blocks.emplace_back();
            continue;
        }
        bool impedanceTitle = contains(line, "ANTENNA INPUT PARAMETERS");
        bool efficiencyLine = contains(line, "EFFICIENCY") && contains(line, "=");
        bool patternTitle = contains(line, "RADIATION PATTERNS");
        bool averageLine = contains(line, "AVERAGE POWER GAIN:");
        if (!impedanceTitle && !efficiencyLine && !patternTitle && !averageLine) continue;
        if (blocks.empty()) return fail("the solver printed results before any frequency");
        Block& block = blocks.back();
        if (impedanceTitle) {
            if (block.impedance) return fail("the solver's impedance table is not as expected");
            if (auto problem = readImpedanceRows(lines, i, request.sourceTags, block.record)) {
                return fail(*problem);
            }
            block.impedance = true;
        } else if (efficiencyLine) {
            auto value = tokens(line.substr(line.find('=') + 1));
            auto efficiency = value.empty() ? std::nullopt : number(value[0]);
            if (block.efficiency || !efficiency) {
                return fail("the solver's efficiency line is not as expected");
            }
            block.record.efficiencyPercent = *efficiency;
            block.efficiency = true;
        } else if (averageLine) {
            auto value = tokens(line.substr(line.find(':') + 1));
            auto average = value.empty() ? std::nullopt : number(value[0]);
            if (!request.averageGain || block.average || !average) {
                return fail("the solver's average gain line is not as expected");
            }
            block.record.averageGain = *average;
            block.average = true;
        } else {
            size_t row = i + 1;
            while (row < lines.size() &&
                   !(tokens(lines[row]).size() > 0 && tokens(lines[row])[0] == "DEGREES")) {
                ++row;
            }
            for (++row; row < lines.size(); ++row) {
                auto parts = tokens(lines[row]);
                if (parts.size() <= kTotalGainToken || !number(parts[0]) || !number(parts[1]))
                    break;
                auto gain = number(parts[kTotalGainToken]);
                if (!gain) return fail("the solver's pattern table is not as expected");
                block.record.gainsDbi.push_back(*gain);
            }
            ++block.patternTables;
            i = row - 1;
        }
    }

    if (blocks.size() != static_cast<size_t>(request.frequencies)) {
        return fail("the solver gave " + std::to_string(blocks.size()) + " frequencies, not " +
                    std::to_string(request.frequencies));
    }
    for (size_t f = 0; f < blocks.size(); ++f) {
        if (auto problem = blockProblem(blocks[f], request, "frequency " + std::to_string(f + 1))) {
            return fail(*problem);
        }
        output.records.push_back(blocks[f].record);
    }
    return output;
}

SolverOutput readSolverOutput(std::string_view text, int frequencies, int points, int sourceTag) {
    SolverRequest request;
    request.frequencies = frequencies;
    request.points = points;
    request.sourceTags = {sourceTag};
    return readSolverOutput(text, request);
}

}  // namespace quelmar
