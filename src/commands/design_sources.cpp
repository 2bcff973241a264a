#include "commands/design_sources.h"

#include <cmath>

#include "commands/calculation_driver.h"
#include "commands/single_goal.h"
#include "design/design_checks.h"
#include "design/design_file.h"
#include "session/session.h"
#include "toolbox/scaling.h"

namespace quelmar {

namespace {

// A design that does not belong to any file of the user's: Save asks for one.
void makeNew(DesignRecord& design) {
    design.filePath = "NONE";
    design.lastSaved = "NEVER";
    clearResults(design);
}

}  // namespace

bool generateDl6wuDesign(Session& session, const Dl6wuRequest& request) {
    if (auto refusal = dl6wuRefusal(request)) {
        session.ui.message(*refusal);
        return false;
    }
    session.design = dl6wuDesign(request);
    makeNew(session.design);
    session.designDirty = true;
    session.ui.refreshDisplay();
    resonateDrivenElement(session, 0);
    return true;
}

std::vector<LibraryEntry> shippedDesigns(const Session& session) {
    return libraryEntries(libraryFolder(session.sharedFilesDir()));
}

std::string noShippedDesignsMessage(const Session& session) {
    return "No designs were found in the library folder " +
           libraryFolder(session.sharedFilesDir()) + ".";
}

bool openShippedDesign(Session& session, const LibraryEntry& entry,
                       std::optional<float> frequencyMHz, std::optional<float> elementDiameter) {
    auto loaded = loadDesignFile(entry.path, session.design);
    if (loaded.status != DesignFileStatus::Loaded) {
        session.ui.message("The library design " + entry.path + " cannot be read.");
        return false;
    }
    DesignRecord design = std::move(loaded.design);
    if (frequencyMHz || elementDiameter) {
        if (auto fault = frequencyFault(design)) {
            session.ui.message(*fault);
            return false;
        }
        const float f = frequencyMHz.value_or(design.frequencyMHz);
        const float d = elementDiameter.value_or(design.elementDiameter[2]);
        if (!std::isfinite(f) || !(f > 0)) {
            session.ui.message(kBadDesignFrequency);
            return false;
        }
        if (!std::isfinite(d) || !(d > 0)) {
            session.ui.message("The element diameter must be a length greater than 0 m.");
            return false;
        }
        ScaledDesign scaled =
            scaledDesign(design, f, d, scalingMethodOf(session.options.scalingMethod));
        if (!scaled.design) {
            session.ui.message(scaled.refusal);
            return false;
        }
        design = std::move(*scaled.design);
        design.scaleDiameter = d;
    }
    makeNew(design);
    session.design = std::move(design);
    session.designDirty = true;
    runBasicCalculation(session);
    return true;
}

}  // namespace quelmar
