// The models that compute a design: the program's own induced-EMF model ("Classic"), the NEC 2
// engine, and the in-process moment-method model ("Fast MoM"). A design file keeps the model that
// made its results by name (lastModelName); everything else works with the enum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quelmar {

enum class ModelKind { Classic, Nec2, Mom };

inline constexpr size_t kModelCount = 3;
inline constexpr std::array<ModelKind, kModelCount> kModelKinds = {ModelKind::Classic,
                                                                   ModelKind::Nec2, ModelKind::Mom};

constexpr size_t modelIndex(ModelKind model) {
    return static_cast<size_t>(model);
}

// The name a design keeps of the model that computed its results: "Classic", "Nec 2" or
// "Fast MoM".
const char* modelName(ModelKind model);

// The model a design's lastModelName names; nothing for "NONE" and any other text.
std::optional<ModelKind> modelNamed(std::string_view name);

// The lastModelName of a design without results.
inline constexpr const char* kNoModelName = "NONE";

// True when a design's lastModelName says no model has computed its results ("NONE").
bool namesNoModel(std::string_view name);

// True for the model that runs the NEC 2 engine program (a run the user waits for).
constexpr bool runsEngine(ModelKind model) {
    return model == ModelKind::Nec2;
}

// The model of an options choice of one model (the basic calculation's, the optimisers'):
// 0 Classic, 1 NEC 2, 3 Fast MoM (a value no older choice used); anything else Classic.
ModelKind modelOfChoice(int16_t choice);

// The choices of the options (and the batch front end) for the plots that are not one model.
inline constexpr int16_t kClassicAndNecChoice = 2;
inline constexpr int16_t kMomChoice = 3;
inline constexpr int16_t kMomAndNecChoice = 4;
inline constexpr int16_t kAllModelsChoice = 5;  // the batch front end's --model all

// The options' choice of one model (the inverse of modelOfChoice).
int16_t choiceOfModel(ModelKind model);

// The models of a plot's choice (the pattern's or the sweep's), in the order they are
// calculated and drawn: 0 Classic, 1 NEC 2, 2 Classic and NEC 2, 3 Fast MoM, 4 Fast MoM and NEC 2,
// 5 all three.
std::vector<ModelKind> modelsOfChoice(int16_t choice);

}  // namespace quelmar
