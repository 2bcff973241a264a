#include "design/materials_settings.h"

#include <cmath>
#include <vector>

#include "design/number_forms.h"
#include "design/text_records.h"
#include "platform/file_io.h"

namespace quelmar {

namespace {

// A settings file is a few dozen bytes; a larger file than this is not read at all.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 16;

struct Entry {
    std::string_view name;
    double MaterialsSettings::*field;
    bool zeroAllowed;
};

constexpr Entry kEntries[] = {
    {"Overhang", &MaterialsSettings::overhang, true},
    {"Stock", &MaterialsSettings::stockLength, false},
    {"Kerf", &MaterialsSettings::kerfMillimetres, true},
};

std::string settingsPath(const std::string& dir) {
    return dir + std::string(kMaterialsSettingsName);
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void readLine(std::string_view line, MaterialsSettings& settings) {
    line = trimmed(line);
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    const std::string_view name = line.substr(0, blank);
    const auto value = parseNumberField(trimmed(line.substr(blank)));
    if (!value || !std::isfinite(*value)) return;
    for (const Entry& entry : kEntries) {
        if (name != entry.name) continue;
        if (*value > 0 || (entry.zeroAllowed && *value == 0)) settings.*entry.field = *value;
    }
}

}  // namespace

MaterialsSettings parseMaterialsSettings(std::string_view text) {
    MaterialsSettings settings;
    bool header = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            if (line != kMaterialsSettingsHeader) return {};
            header = false;
            continue;
        }
        readLine(line, settings);
    }
    return settings;
}

std::string materialsSettingsText(const MaterialsSettings& settings) {
    std::vector<std::string> lines{std::string(kMaterialsSettingsHeader)};
    for (const Entry& entry : kEntries)
        lines.push_back(std::string(entry.name) + " " + bareForm(settings.*entry.field));
    return joinLines(lines);
}

MaterialsSettings readMaterialsSettings(const std::string& dir) {
    if (dir.empty()) return {};
    auto text = readWholeFile(settingsPath(dir), kMaxSettingsBytes);
    return text ? parseMaterialsSettings(*text) : MaterialsSettings{};
}

bool writeMaterialsSettings(const std::string& dir, const MaterialsSettings& settings) {
    if (dir.empty()) return false;
    return writeFileAtomically(settingsPath(dir), materialsSettingsText(settings));
}

}  // namespace quelmar
