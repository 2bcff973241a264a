#include "design/design_record.h"
#include "design/model_kind.h"

namespace quelmar {

namespace {

void clearElements(DesignRecord& design) {
    for (int i = 1; i < kElementSlots; ++i) {
        design.elementLength[i] = 0;
        design.elementSpacing[i] = 0;
        design.elementDiameter[i] = 0;
    }
    design.elementLength[0] = 1;
    design.elementDiameter[0] = 0.005f;
    design.elementCount = 0;
}

}  // namespace

DesignRecord startUpDesign() {
    DesignRecord design;
    clearElements(design);
    markResultsCurrent(design);
    return design;
}

void resetToNewDesign(DesignRecord& design) {
    clearElements(design);
    design.frequencyMHz = 299.7925f;
    design.title = design.source = design.comments = design.filePath = "NONE";
    design.lastSaved = "NEVER";
    clearResults(design);
    design.matchType.clear();
}

void clearResults(DesignRecord& design) {
    design.gainDb = 0;
    design.frontToBackDb = 0;
    design.zinReal = 0;
    design.zinImag = 0;
    design.lastModelName = kNoModelName;
    design.lastSegments.clear();
    design.lastConductivityName.clear();
    markResultsCurrent(design);
}

void markResultsCurrent(DesignRecord& design) {
    ResultsBasis& basis = design.resultsBasis;
    basis.elementCount = design.elementCount;
    basis.elementLength = design.elementLength;
    basis.elementSpacing = design.elementSpacing;
    basis.elementDiameter = design.elementDiameter;
    basis.frequencyMHz = design.frequencyMHz;
}

bool resultsOutOfDate(const DesignRecord& design) {
    const ResultsBasis& basis = design.resultsBasis;
    if (basis.elementCount != design.elementCount || basis.frequencyMHz != design.frequencyMHz) {
        return true;
    }
    // Only the elements in use count: a deletion leaves the freed last slot as it was.
    const int count = design.elementCount < kMaxElements ? design.elementCount : kMaxElements;
    for (int i = 1; i <= count; ++i) {
        if (basis.elementLength[i] != design.elementLength[i] ||
            basis.elementSpacing[i] != design.elementSpacing[i] ||
            basis.elementDiameter[i] != design.elementDiameter[i]) {
            return true;
        }
    }
    return false;
}

float shownLength(const DesignRecord& design, int element) {
    if (design.boomDiameter == 0) return design.elementLength[element];
    return design.boomCorrectionFactor * design.boomDiameter + design.elementLength[element];
}

}  // namespace quelmar
