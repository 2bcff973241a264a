// Designs the NEC tests share.
#pragma once

#include "design/design_record.h"

namespace quelmar::testing {

// A new design with a 0.5 m reflector at 0 and a 0.48 m driven element at 0.15 m, both 5 mm
// thick, at 144.1 MHz.
inline DesignRecord twoElementDesign() {
    DesignRecord design = startUpDesign();
    design.frequencyMHz = 144.1f;
    design.elementCount = 2;
    design.elementLength[1] = 0.5f;
    design.elementSpacing[1] = 0;
    design.elementDiameter[1] = 0.005f;
    design.elementLength[2] = 0.48f;
    design.elementSpacing[2] = 0.15f;
    design.elementDiameter[2] = 0.005f;
    return design;
}

}  // namespace quelmar::testing
