#include "analysis/plot_export.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "analysis/pattern_plots.h"
#include "analysis/plot_data.h"
#include "analysis/response_plots.h"
#include "analysis/smith_chart.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"
#include "design/text_records.h"
#include "drawing/plot_picture.h"
#include "nec/nec_deck.h"
#include "platform/file_io.h"

namespace quelmar {

namespace {

constexpr const char* kSeparator = " , ";
constexpr const char* kCsvBanner = "Quelmar Version 5.2 Pellicor QZ9LUM ";

bool shownIn(const std::vector<ModelKind>& models, ModelKind model) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

// The models with columns in a CSV file, in their order: Classic and NEC 2 always (a model the
// plot does not show leaves its columns empty), then Fast MoM when the plot shows it.
std::vector<ModelKind> csvModels(const std::vector<ModelKind>& shown) {
    std::vector<ModelKind> columns = {ModelKind::Classic, ModelKind::Nec2};
    if (shownIn(shown, ModelKind::Mom)) columns.push_back(ModelKind::Mom);
    return columns;
}

// The commas that stand for the Fast MoM columns in the lines above the table.
std::string momCommas(const std::vector<ModelKind>& shown, int columns) {
    return shownIn(shown, ModelKind::Mom) ? std::string(static_cast<size_t>(columns), ',') : "";
}

// The fields joined by the separator; an empty field leaves its column empty.
std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += kSeparator;
        line += fields[i];
    }
    return line;
}

std::string gainLabel(const PlotData& data) {
    return data.options.gainInDbi == 1 ? "Gain dBi" : "Gain dBd";
}

// A text as one CSV field (RFC 4180, section 2, rules 6 and 7): a text holding a comma, a double
// quote or a line break is enclosed in double quotes, each double quote in it doubled; any other
// text is written as it is.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

// The design's three texts, each followed by its own tail of commas.
void designTexts(const DesignRecord& design, std::vector<std::string>& lines,
                 const std::string& tail, const std::string& commentsTail) {
    lines.push_back(csvField(design.title) + tail);
    lines.push_back(csvField(design.source) + tail);
    lines.push_back(csvField(design.comments) + commentsTail);
}

float gridFrequency(const SweepState& sweep, int i) {
    const float step = (sweep.sweepToMHz - sweep.sweepFromMHz) / 50.0f;
    return sweep.sweepFromMHz + static_cast<float>(i) * step;
}

std::string value(const SweepCurve& curve, int i) {
    return plainForm(curve[static_cast<size_t>(i)]);
}

std::vector<std::string> sweepLines(const PlotData& data) {
    const SweepState& sweep = data.sweep;
    const std::vector<ModelKind> models = modelsOfChoice(data.options.sweepCalcModel);
    const std::string tail = ",,,,,,,,," + momCommas(models, 5);
    std::vector<std::string> lines{kCsvBanner + tail};
    designTexts(data.design, lines, tail, tail);
    std::string heading = " Freq. (MHz), Classic " + gainLabel(data) +
                          " , Classic F/B dB  , Classic ZR , Classic ZI , Nec 2 " +
                          gainLabel(data) +
                          ", Nec 2 F/B dB  , Nec 2 ZR , Nec 2 ZI, Nec 2 Efficiency ";
    if (shownIn(models, ModelKind::Mom)) {
        heading += ", Fast MoM " + gainLabel(data) +
                   " , Fast MoM F/B dB , Fast MoM ZR , Fast MoM ZI , Fast MoM Efficiency ";
    }
    lines.push_back(heading);
    for (int i = 0; i < kSweepPoints; ++i) {
        std::vector<std::string> fields{plainForm(gridFrequency(sweep, i))};
        for (ModelKind model : csvModels(models)) {
            const ModelSweep& curves = sweep.of(model);
            std::vector<const SweepCurve*> columns = {&curves.gain, &curves.frontToBack,
                                                      &curves.zinReal, &curves.zinImag};
            if (model != ModelKind::Classic) columns.push_back(&curves.efficiency);
            for (const SweepCurve* curve : columns)
                fields.push_back(shownIn(models, model) ? value(*curve, i) : "");
        }
        lines.push_back(joined(fields));
    }
    return lines;
}

std::vector<std::string> overallLines(const PlotData& data) {
    const SweepState& sweep = data.sweep;
    const std::vector<ModelKind> models = modelsOfChoice(data.options.sweepCalcModel);
    const std::string mom = momCommas(models, 2);
    std::vector<std::string> lines{kCsvBanner + std::string(",,,, ") + mom};
    designTexts(data.design, lines, ",,,," + mom, ",,,, " + mom);
    std::string heading = " Freq. (MHz), Classic Matched " + gainLabel(data) +
                          " , Classic VSWR  ,  Nec 2 Matched " + gainLabel(data) + ", Nec 2 VSWR ";
    if (shownIn(models, ModelKind::Mom))
        heading += ", Fast MoM Matched " + gainLabel(data) + ", Fast MoM VSWR ";
    lines.push_back(heading);
    for (int i = 0; i < kSweepPoints; ++i) {
        std::vector<std::string> fields{plainForm(gridFrequency(sweep, i))};
        for (ModelKind model : csvModels(models)) {
            const bool shown = shownIn(models, model);
            fields.push_back(shown ? value(sweep.of(model).gain, i) : "");
            fields.push_back(shown ? value(sweep.of(model).vswr, i) : "");
        }
        lines.push_back(joined(fields));
    }
    return lines;
}

std::vector<std::string> patternLines(const PlotData& data) {
    const PatternState& p = data.patterns;
    const std::vector<ModelKind> models = modelsOfChoice(data.options.patternCalcModel);
    const int16_t planes = data.options.patternPlanes;
    const bool e = planes == 0 || planes == 2;
    const bool h = planes == 1 || planes == 2;
    // The value columns: each model's E and H planes; a column of a model or plane not computed
    // stays empty.
    std::vector<bool> shown;
    std::vector<const PatternArray*> arrays;
    std::vector<float> beamwidths;
    for (ModelKind model : csvModels(models)) {
        const ModelPattern& pattern = p.of(model);
        shown.push_back(shownIn(models, model) && e);
        arrays.push_back(&pattern.e);
        beamwidths.push_back(pattern.beamwidthE);
        shown.push_back(shownIn(models, model) && h);
        arrays.push_back(&pattern.h);
        beamwidths.push_back(pattern.beamwidthH);
    }

    const std::string tail = ",,,," + momCommas(models, 2);
    std::vector<std::string> lines{kCsvBanner + tail};
    designTexts(data.design, lines, tail, tail);
    std::string heading =
        " Angle (Degrees),Classic E Rel Gain dB ,Classic H Rel Gain dB  ,Nec 2 E Rel Gain dB,Nec "
        "2 H Rel Gain dB ";
    if (shownIn(models, ModelKind::Mom))
        heading += ",Fast MoM E Rel Gain dB,Fast MoM H Rel Gain dB ";
    lines.push_back(heading);
    // The angle advances as the lobe analysis walks it: single precision, by repeated addition.
    const float step = kPiSingle / 240.0f;
    float theta = 0;
    for (int j = 0; j < kPatternDirections; ++j) {
        std::vector<std::string> fields{plainForm(static_cast<double>(theta) * 180.0 / kPi)};
        for (size_t k = 0; k < arrays.size(); ++k)
            fields.push_back(shown[k] ? plainForm((*arrays[k])[static_cast<size_t>(j)]) : "");
        lines.push_back(joined(fields));
        theta += step;
    }
    lines.push_back(" , , , , " + std::string(shownIn(models, ModelKind::Mom) ? ", , " : ""));
    std::vector<std::string> widths;
    for (size_t k = 0; k < beamwidths.size(); ++k)
        widths.push_back(shown[k] ? plainForm(beamwidths[k]) : "");
    lines.push_back("Beamwidths , " + joined(widths));
    return lines;
}

}  // namespace

std::string plotCsvText(const PlotData& data, const std::string& tag) {
    if (tag == kSweepTag) return joinLines(sweepLines(data));
    if (tag == kOverallTag) return joinLines(overallLines(data));
    if (tag == kPolarTag || tag == kLinearTag) return joinLines(patternLines(data));
    return "";
}

std::string clickReadout(float x, float y) {
    // Each coordinate goes through its single-precision text and back.
    auto shown = [](float v) { return bareForm(leadingNumber(plainForm(v))); };
    return "X = " + shown(x) + "     Y=  " + shown(y);
}

std::string clickReadout(const PlotPicture& plot, float x, float y) {
    std::optional<std::string> meaning;
    switch (plot.scale.axes) {
        case PlotAxes::Polar:
            meaning = polarPointMeaning(plot.scale, x, y);
            break;
        case PlotAxes::Linear:
            meaning = linearPointMeaning(x, y);
            break;
        case PlotAxes::Sweep:
            meaning = sweepPointMeaning(plot.scale, x, y);
            break;
        case PlotAxes::Overall:
            meaning = overallPointMeaning(plot.scale, x, y);
            break;
        case PlotAxes::Smith:
            meaning = smithPointMeaning(plot, x, y);
            break;
        case PlotAxes::None:
            break;
    }
    std::string text = clickReadout(x, y);
    if (meaning) text += std::string(kCrLf) + *meaning;
    return text;
}

std::optional<PictureFormat> pictureFormatFor(const std::string& path) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "svg") return PictureFormat::Svg;
    if (extension == "png") return PictureFormat::Png;
    return std::nullopt;
}

}  // namespace quelmar
