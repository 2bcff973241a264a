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

int16_t choiceOfModel(ModelKind model) {
    switch (model) {
        case ModelKind::Nec2:
            return 1;
        case ModelKind::Mom:
            return kMomChoice;
        case ModelKind::Classic:
            break;
    }
    return 0;
}

std::vector<ModelKind> modelsOfChoice(int16_t choice) {
    switch (choice) {
        case 1:
            return {ModelKind::Nec2};
        case kClassicAndNecChoice:
            return {ModelKind::Classic, ModelKind::Nec2};
        case kMomChoice:
            return {ModelKind::Mom};
        case kMomAndNecChoice:
            return {ModelKind::Mom, ModelKind::Nec2};
        case kAllModelsChoice:
            return {ModelKind::Classic, ModelKind::Nec2, ModelKind::Mom};
        default:
            return {ModelKind::Classic};
    }
}

}  // namespace quelmar
