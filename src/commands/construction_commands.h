// Toolbox > Materials List and Toolbox > Drawing: what to buy and cut for the design, and the
// design drawn to scale with its cut lengths and positions. Both take the overhang of the boom
// from the materials settings kept beside the options.
#pragma once

#include <optional>
#include <string>

#include "design/materials_settings.h"
#include "drawing/plot_picture.h"
#include "toolbox/materials_list.h"

namespace quelmar {

struct Session;

// The settings kept beside the options ("quelmar.mat"), or the defaults.
MaterialsSettings materialsSettingsOf(const Session& session);
// Keeps the settings for the next time; a file that cannot be written costs only the memory.
void rememberMaterialsSettings(Session& session, const MaterialsSettings& settings);

// The materials list of the design with the settings; the refusal's message and nothing when
// there is none.
std::optional<MaterialsList> materialsListOf(Session& session, const MaterialsSettings& settings);

// Writes the list's CSV text to path; a file that cannot be written gets "The file ... cannot be
// written." and stays as it was, and the result is false.
bool exportMaterialsCsv(Session& session, const MaterialsList& list, const std::string& path);

// The CSV text of the design's materials list with the kept settings (empty when there is none):
// what the Plot window's File > Export to CSV writes for the drawing.
std::string materialsCsvText(const Session& session);

// The drawing of the design with the overhang; the refusal's message and nothing when the
// pieces cannot be placed (fewer than two elements, a negative overhang, ...).
std::optional<PlotPicture> drawingOf(Session& session, double overhang);

// Toolbox > Drawing: the drawing with the kept overhang, shown in the Plot window.
void drawAntenna(Session& session);

}  // namespace quelmar
