#include "commands/construction_commands.h"

#include "design/messages.h"
#include "platform/file_io.h"
#include "session/session.h"
#include "toolbox/antenna_drawing.h"

namespace quelmar {

MaterialsSettings materialsSettingsOf(const Session& session) {
    return readMaterialsSettings(session.ownFilesDir());
}

void rememberMaterialsSettings(Session& session, const MaterialsSettings& settings) {
    writeMaterialsSettings(session.ownFilesDir(), settings);
}

std::optional<MaterialsList> materialsListOf(Session& session, const MaterialsSettings& settings) {
    if (auto refusal = materialsRefusal(session.design, settings)) {
        session.ui.message(*refusal);
        return std::nullopt;
    }
    return materialsList(session.design, settings);
}

bool exportMaterialsCsv(Session& session, const MaterialsList& list, const std::string& path) {
    if (writeFileAtomically(path, materialsCsv(list))) return true;
    session.ui.message(cannotWriteFileMessage(path));
    return false;
}

std::string materialsCsvText(const Session& session) {
    const MaterialsSettings settings = materialsSettingsOf(session);
    if (materialsRefusal(session.design, settings)) return {};
    return materialsCsv(materialsList(session.design, settings));
}

std::optional<PlotPicture> drawingOf(Session& session, double overhang) {
    if (auto refusal = placementRefusal(session.design, overhang)) {
        session.ui.message(*refusal);
        return std::nullopt;
    }
    return antennaDrawing(session.design, placedPieces(session.design, overhang));
}

void drawAntenna(Session& session) {
    if (auto drawing = drawingOf(session, materialsSettingsOf(session).overhang)) {
        session.ui.showPlot(*drawing);
    }
}

}  // namespace quelmar
