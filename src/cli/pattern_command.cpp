// quelmar-cli pattern: the E- and H-plane patterns of a design as Calculate > Pattern computes
// them, with their beamwidths and sidelobe figures.
#include <iostream>

#include "analysis/lobe_analysis.h"
#include "analysis/pattern_plots.h"
#include "cli/analysis_options.h"
#include "cli/commands.h"
#include "commands/pattern_calculation.h"
#include "commands/plot_commands.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"

namespace quelmar::cli {

namespace {

constexpr double kDegreesPerRadian = 180 / kPi;
constexpr const char* kNoNecPattern =
    "Nec 2 gave no pattern: the level never falls 3 dB below the forward direction, or the "
    "engine wrote an empty result.";

struct PlaneResult {
    const char* key;  // "e" or "h"
    const PatternArray* pattern;
    float beamwidth;  // radians
    LobeFigures lobes;
};

struct ModelResult {
    const char* key;   // modelKey: "classic", "nec", ...
    const char* name;  // modelName: "Classic", "Nec 2", ...
    std::vector<PlaneResult> planes;
};

ModelResult modelResult(const Session& session, ModelKind model, bool e, bool h) {
    const ModelPattern& pattern = session.patterns.of(model);
    const int16_t floor = session.options.sidelobeFloorDb;
    ModelResult result{modelKey(model), modelName(model), {}};
    auto add = [&](const char* key, const PatternArray& plane, float width) {
        result.planes.push_back({key, &plane, width, analyseLobes(plane, floor)});
    };
    if (e) add("e", pattern.e, pattern.beamwidthE);
    if (h) add("h", pattern.h, pattern.beamwidthH);
    return result;
}

// A level relative to the forward direction, in dB: the stored value minus 60.
float relativeLevel(const PatternArray& pattern, int j) {
    return pattern[j] - 60;
}

float degrees(float radians) {
    return static_cast<float>(radians * kDegreesPerRadian);
}

void printJson(const std::vector<ModelResult>& models) {
    std::array<float, kPatternDirections> angles{};
    for (int j = 0; j < kPatternDirections; ++j)
        angles[j] = 0.75f * static_cast<float>(j);
    std::cout << "{\"angles_deg\": " << jsonArray(angles.data(), kPatternDirections);
    for (const ModelResult& model : models) {
        std::cout << ", \"" << model.key << "\": {";
        bool first = true;
        for (const PlaneResult& plane : model.planes) {
            std::array<float, kPatternDirections> levels{};
            for (int j = 0; j < kPatternDirections; ++j)
                levels[j] = relativeLevel(*plane.pattern, j);
            std::cout << (first ? "" : ", ") << "\"" << plane.key
                      << "\": " << jsonArray(levels.data(), kPatternDirections) << ", \"beamwidth_"
                      << plane.key << "_deg\": " << jsonNumber(degrees(plane.beamwidth))
                      << ", \"lobes_" << plane.key
                      << "\": {\"strongest\": " << jsonNumber(plane.lobes.strongest)
                      << ", \"average\": " << jsonNumber(plane.lobes.average)
                      << ", \"count\": " << plane.lobes.count << "}";
            first = false;
        }
        std::cout << "}";
    }
    std::cout << "}\n";
}

void printText(const std::vector<ModelResult>& models) {
    std::cout << column("Angle", 7);
    for (const ModelResult& model : models) {
        for (const PlaneResult& plane : model.planes) {
            std::cout << column(std::string(model.name) + (plane.key[0] == 'e' ? " E" : " H"), 11);
        }
    }
    std::cout << "   (dB relative to the forward direction)\n";
    for (int j = 0; j < kPatternDirections; ++j) {
        std::cout << column(0.75f * static_cast<float>(j), 7);
        for (const ModelResult& model : models) {
            for (const PlaneResult& plane : model.planes)
                std::cout << column(relativeLevel(*plane.pattern, j), 11);
        }
        std::cout << '\n';
    }
    for (const ModelResult& model : models) {
        for (const PlaneResult& plane : model.planes) {
            const char* name = plane.key[0] == 'e' ? "E" : "H";
            std::cout << model.name << ' ' << name << "-plane: 3 dB beamwidth "
                      << patternForm(degrees(plane.beamwidth), "0.0") << " deg, "
                      << plane.lobes.count << (plane.lobes.count == 1 ? " sidelobe" : " sidelobes")
                      << ", average " << patternForm(plane.lobes.average, "0.0")
                      << " dB down, strongest " << patternForm(plane.lobes.strongest, "0.0")
                      << " dB down\n";
        }
    }
}

}  // namespace

const Command kPatternCommand{
    "pattern", patternCommand,
    "quelmar-cli pattern FILE.yag [--model classic|nec|mom|both|all] [--plane E|H|both]\n"
    "                 [--segments N] [--double] [--dbi] [--json]\n"
    "                 [--style polar-log|polar-linear|linear]\n"
    "                 [--csv OUT.csv] [--svg OUT.svg] [--png OUT.png]",
    "pattern computes the radiation pattern of the design from the forward direction (0 degrees)\n"
    "to the back (180 degrees) in 0.75-degree steps, as Calculate > Pattern does, and prints\n"
    "each level in dB relative to the forward direction, the 3 dB beamwidths and the sidelobe\n"
    "figures of each plane.\n"
    "  --model M      classic (default), nec (the NEC 2 engine), mom (the Fast MoM model), both\n"
    "                 (classic and nec) or all (classic, nec and mom)\n"
    "  --plane P      E, H or both (default); Classic and Fast MoM always compute both\n"
    "  --json         print one JSON object: angles_deg, and for each model (classic, nec,\n"
    "                 mom) the levels e and h, beamwidth_e_deg, beamwidth_h_deg, lobes_e and\n"
    "                 lobes_h (strongest, average, count)\n"
    "  --style S      the plot of --svg and --png: polar-log (default; the polar plot on the\n"
    "                 logarithmic scale), polar-linear (polar, linear dB) or linear (level\n"
    "                 against angle)\n" +
        std::string(kPlotFileHelp)};

int patternCommand(const std::vector<std::string>& args) {
    AnalysisOptions options;
    std::string planes = "both";
    int16_t graphStyle = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        OptionResult taken = parseAnalysisOption(args, i, options, false, problem);
        if (taken == OptionResult::Usage) return usageError(problem);
        if (taken == OptionResult::Taken) continue;
        const std::string& arg = args[i];
        if (arg == "--style") {
            const std::string style = i + 1 < args.size() ? args[++i] : "";
            if (style != "polar-log" && style != "polar-linear" && style != "linear") {
                return usageError("--style needs polar-log, polar-linear or linear");
            }
            graphStyle = style == "polar-log" ? 0 : style == "polar-linear" ? 1 : 2;
        } else if (arg == "--plane") {
            planes = i + 1 < args.size() ? args[++i] : "";
            if (planes != "E" && planes != "H" && planes != "both") {
                return usageError("--plane needs E, H or both");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            return usageError("more than one design file given");
        }
    }
    if (!options.common.designPath) return usageError("pattern needs a design file");

    CliUi ui;
    Session session(ui);
    if (!loadDesign(session, options)) return kExitFile;
    session.options.patternPlanes = planes == "E" ? 0 : planes == "H" ? 1 : 2;
    session.options.graphStyle = graphStyle;

    // Both models always run, as the pattern command does; any failure means no pattern.
    // Every model asked for runs, also after another failed; any failure means no pattern.
    bool done = true;
    for (ModelKind model : modelsRun(options)) {
        const int shownBefore = ui.messagesShown;
        if (!computePattern(session, model)) {
            done = false;
            // The desktop program just draws nothing where the engine gave no pattern without
            // a message; a batch run says why.
            if (model == ModelKind::Nec2 && ui.messagesShown == shownBefore)
                ui.message(kNoNecPattern);
        }
    }
    if (!done) return kExitRefused;

    const bool e = planes != "H";
    const bool h = planes != "E";
    std::vector<ModelResult> models;
    for (ModelKind model : modelsRun(options))
        models.push_back(modelResult(session, model, e, h));
    if (options.common.json) {
        printJson(models);
    } else {
        printText(models);
    }
    return writePlotFiles(session, options,
                          graphStyle == 2 ? linearPlotPicture(session) : polarPlotPicture(session));
}

}  // namespace quelmar::cli
