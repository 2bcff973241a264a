// The files of the plots that carry their own numbers (stacking, elevation): their CSV text and
// their pictures, written as the command line names them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/plot_picture.h"
#include "session/session.h"

namespace quelmar::cli {

struct OwnPlotFiles {
    std::optional<std::string> csvPath;
    std::optional<std::string> svgPath;
    std::optional<std::string> pngPath;
};

// Takes args[i] and its value when it is --csv, --svg or --png with a file name.
enum class PlotFileOption { Taken, NotMine, MissingName };
PlotFileOption parsePlotFileOption(const std::vector<std::string>& args, size_t& i,
                                   OwnPlotFiles& files);

// The path with "-suffix" before its extension: OUT.svg and "curve" give OUT-curve.svg.
std::string besidePath(const std::string& path, const std::string& suffix);

// Writes each plot's CSV text and pictures to the files given for it (each plot with its own
// files). A file that cannot be written gets the program's message; false then, once every file
// has been tried.
bool writeOwnPlotFiles(Session& session,
                       const std::vector<std::pair<const PlotPicture*, OwnPlotFiles>>& plots);

}  // namespace quelmar::cli
