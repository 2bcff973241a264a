// The Plot window's files: the CSV file of the numbers behind a plot and the file dialogs of the
// CSV export and of Save Picture.
#pragma once

#include <string>

#include "drawing/plot_picture.h"

namespace quelmar {

struct Session;

// The file dialog of a CSV export (also the convergence test's and the top-ten file's).
std::string chooseCsvExportFile(Session& session);

// A plot's picture: an SVG or PNG file.
std::string choosePictureFile(Session& session);

// The numbers behind a plot: the ones it carries (the stacking and elevation plots), else the
// session's curves its tag names (plotCsvText; an unknown tag gives an empty text).
std::string plotCsvText(const Session& session, const PlotPicture& plot);

// Writes the plot's CSV text to path. A file that cannot be written gets "The file ... cannot be
// written." and stays as it was; false then.
bool exportPlotCsv(Session& session, const PlotPicture& plot, const std::string& path);

// File > Export to CSV: asks for the file (a cancelled dialog does nothing), then exports.
void exportPlotToChosenCsv(Session& session, const PlotPicture& plot);

}  // namespace quelmar
