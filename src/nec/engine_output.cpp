#include "nec/engine_output.h"

#include "design/number_forms.h"
#include "design/text_records.h"

namespace quelmar {

std::string engineOutputText(const std::vector<SolverRecord>& records) {
    std::vector<std::string> lines;
    for (const SolverRecord& record : records) {
        std::string line = bareForm(record.zinReal) + "," + bareForm(record.zinImag) + "," +
                           bareForm(record.efficiencyPercent);
        for (double gain : record.gainsDbi)
            line += "," + bareForm(gain);
        for (const auto& source : record.moreSources)
            line += "," + bareForm(source.real) + "," + bareForm(source.imag);
        if (record.averageGain) line += "," + bareForm(*record.averageGain);
        lines.push_back(std::move(line));
    }
    return joinLines(lines);
}

EngineOutput readEngineOutput(std::string_view text, const EngineOutputLayout& layout) {
    EngineOutput output;
    FieldReader reader(text);
    auto next = [&](float& target) {
        auto value = reader.readSingle();
        if (!value) return false;
        target = *value;
        ++output.fieldsRead;
        return true;
    };
    for (int f = 0; f < layout.frequencies; ++f) {
        EngineRecord& record = output.records.emplace_back();
        if (!next(record.zinReal) || !next(record.zinImag) || !next(record.efficiencyPercent)) {
            return output;
        }
        for (int p = 0; p < layout.points; ++p) {
            float gain = 0;
            if (!next(gain)) return output;
            record.gainsDbi.push_back(gain);
        }
        for (int s = 1; s < layout.sources; ++s) {
            EngineRecord::Impedance source;
            if (!next(source.real) || !next(source.imag)) return output;
            record.moreSources.push_back(source);
        }
        if (layout.averageGain) {
            float average = 0;
            if (!next(average)) return output;
            record.averageGain = average;
        }
    }
    output.complete = true;
    return output;
}

EngineOutput readEngineOutput(std::string_view text, int frequencies, int points) {
    return readEngineOutput(text, EngineOutputLayout{frequencies, points, 1, false});
}

}  // namespace quelmar
