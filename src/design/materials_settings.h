// The settings of the materials and cutting list: how far the boom runs past the end elements,
// the length of the stock tubes the elements are cut from and the width of the saw cut. They are
// kept in a small file of their own beside the options, "quelmar.mat": the header line, then one
// line per setting, its name and its value (metres, the kerf in millimetres):
//   QUELMAR MATERIALS
//   Overhang 0.03
//   Stock 6
//   Kerf 3
#pragma once

#include <string>
#include <string_view>

namespace quelmar {

inline constexpr std::string_view kMaterialsSettingsName = "quelmar.mat";
inline constexpr std::string_view kMaterialsSettingsHeader = "QUELMAR MATERIALS";

struct MaterialsSettings {
    double overhang = 0.03;      // m of boom beyond the reflector and beyond the last director
    double stockLength = 6;      // m, each tube the elements are cut from
    double kerfMillimetres = 3;  // mm lost at each saw cut
    bool operator==(const MaterialsSettings&) const = default;
};

// The settings a text holds. A line that is not a known name with a number it can take (the
// overhang and the kerf 0 or more, the stock above 0, each finite) keeps that setting's default,
// and so does every setting of a text without the header.
MaterialsSettings parseMaterialsSettings(std::string_view text);
std::string materialsSettingsText(const MaterialsSettings& settings);

// dir + "quelmar.mat"; the defaults when there is none or it cannot be read, and for a session
// without a program directory (dir empty), which keeps its settings in memory only.
MaterialsSettings readMaterialsSettings(const std::string& dir);
bool writeMaterialsSettings(const std::string& dir, const MaterialsSettings& settings);

}  // namespace quelmar
