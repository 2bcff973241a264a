#include "design/model_kind.h"

namespace quelmar {

const char* modelName(ModelKind model) {
    switch (model) {
        case ModelKind::Classic:
            return "Classic";
        case ModelKind::Nec2:
            return "Nec 2";
        case ModelKind::Mom:
            return "Fast MoM";
    }
    return "";
}

std::optional<ModelKind> modelNamed(std::string_view name) {
    for (ModelKind model : kModelKinds) {
        if (name == modelName(model)) return model;
    }
    return std::nullopt;
}

bool namesNoModel(std::string_view name) {
    return name == kNoModelName;
}

ModelKind modelOfChoice(int16_t choice) {
    switch (choice) {
        case 1:
            return ModelKind::Nec2;
        case 3:
            return ModelKind::Mom;
        default:
            return ModelKind::Classic;
    }
}

std::vector<ModelKind> modelsOfChoice(int16_t choice) {
    switch (choice) {
        case 1:
            return {ModelKind::Nec2};
        case 2:
            return {ModelKind::Classic, ModelKind::Nec2};
        default:
            return {ModelKind::Classic};
    }
}

}  // namespace quelmar
