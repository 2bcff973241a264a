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
// 0 Classic, 1 NEC 2, 3 Fast MoM; anything else Classic.
ModelKind modelOfChoice(int16_t choice);

// The models of a plot's choice (the pattern's or the sweep's), in the order they are
// calculated and drawn: 0 Classic, 1 NEC 2, 2 Classic and NEC 2.
std::vector<ModelKind> modelsOfChoice(int16_t choice);

}  // namespace quelmar
