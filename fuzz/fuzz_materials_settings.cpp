// Any bytes given to the materials settings reader: no crash, every setting within what it can
// take, and the settings it gives write and read back to themselves once written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/materials_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    const MaterialsSettings settings =
        parseMaterialsSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::isfinite(settings.overhang) || settings.overhang < 0) std::abort();
    if (!std::isfinite(settings.stockLength) || !(settings.stockLength > 0)) std::abort();
    if (!std::isfinite(settings.kerfMillimetres) || settings.kerfMillimetres < 0) std::abort();
    // The file keeps 15 significant digits: once written, the settings read back unchanged.
    const MaterialsSettings written = parseMaterialsSettings(materialsSettingsText(settings));
    if (parseMaterialsSettings(materialsSettingsText(written)) != written) std::abort();
    return 0;
}
