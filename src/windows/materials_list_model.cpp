#include "windows/materials_list_model.h"

#include <cmath>

#include "commands/construction_commands.h"
#include "commands/plot_files.h"
#include "design/number_forms.h"
#include "design/text_records.h"
#include "session/session.h"

namespace quelmar {

namespace {

double MaterialsSettings::*fieldOf(MaterialsField field) {
    switch (field) {
        case MaterialsField::Overhang:
            return &MaterialsSettings::overhang;
        case MaterialsField::StockLength:
            return &MaterialsSettings::stockLength;
        case MaterialsField::Kerf:
            return &MaterialsSettings::kerfMillimetres;
    }
    return &MaterialsSettings::overhang;
}

constexpr const char* kFieldNames[kMaterialsFieldCount] = {"The overhang", "The stock tube length",
                                                           "The saw kerf"};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

MaterialsListModel::MaterialsListModel(Session& session)
    : session_(session), settings_(materialsSettingsOf(session)) {
    makeList();
}

void MaterialsListModel::makeList() {
    if (auto refusal = materialsRefusal(session_.design, settings_)) {
        list_.reset();
        refusal_ = *refusal;
        lines_ = {refusal_};
        return;
    }
    list_ = materialsList(session_.design, settings_);
    refusal_.clear();
    lines_ = materialsReport(*list_, session_.design);
}

std::string MaterialsListModel::text(MaterialsField field) const {
    return bareForm(settings_.*fieldOf(field));
}

bool MaterialsListModel::commitField(MaterialsField field, const std::string& typed) {
    const std::string value = trimmed(typed);
    if (value == text(field)) return true;
    const auto number = parseNumberField(value);
    if (!number || !std::isfinite(*number)) {
        session_.ui.message(std::string(kFieldNames[static_cast<int>(field)]) +
                            " is not a number.");
        return false;
    }
    MaterialsSettings changed = settings_;
    changed.*fieldOf(field) = *number;
    // With a list shown, settings that would make none are refused and change nothing; without
    // one, the window shows why until the settings make a list again.
    if (list_) {
        if (auto refusal = materialsRefusal(session_.design, changed)) {
            session_.ui.message(*refusal);
            return false;
        }
    }
    settings_ = changed;
    makeList();
    return true;
}

void MaterialsListModel::print() {
    if (!list_) return session_.ui.message(refusal_);
    session_.ui.printLines(lines_, kMaterialsPointSize);
}

void MaterialsListModel::copy() {
    if (!list_) return session_.ui.message(refusal_);
    session_.ui.setClipboardText(joinLines(lines_));
}

void MaterialsListModel::exportCsv() {
    if (!list_) return session_.ui.message(refusal_);
    const std::string path = chooseCsvExportFile(session_);
    if (!path.empty()) exportMaterialsCsv(session_, *list_, path);
}

void MaterialsListModel::done() {
    rememberMaterialsSettings(session_, settings_);
    closed_ = true;
}

void showMaterialsList(Session& session, MaterialsListDialog& window) {
    if (auto refusal = materialsDesignRefusal(session.design)) {
        session.ui.message(*refusal);
        return;
    }
    MaterialsListModel model(session);
    window.runModal(model);
}

}  // namespace quelmar
