#include "commands/plot_files.h"

#include "analysis/plot_export.h"
#include "commands/plot_commands.h"
#include "design/messages.h"
#include "platform/file_io.h"
#include "session/file_choice.h"
#include "session/session.h"

namespace quelmar {

std::string chooseCsvExportFile(Session& session) {
    return askForFile(session, FileDialogKind::Save, "Choose a File to export to ...",
                      {{"CSV files (*.csv)", "*.csv"},
                       {"Text files (*.txt)", "*.txt"},
                       {"Any files (*.*)", "*.*"}},
                      ".csv");
}

std::string choosePictureFile(Session& session) {
    return askForFile(session, FileDialogKind::Save, "Save Picture",
                      {{"SVG pictures (*.svg)", "*.svg"}, {"PNG pictures (*.png)", "*.png"}},
                      ".svg");
}

std::string plotCsvText(const Session& session, const PlotPicture& plot) {
    return plot.csvText.empty() ? plotCsvText(session, plot.tag) : plot.csvText;
}

bool exportPlotCsv(Session& session, const PlotPicture& plot, const std::string& path) {
    if (writeFileAtomically(path, plotCsvText(session, plot))) return true;
    session.ui.message(cannotWriteFileMessage(path));
    return false;
}

void exportPlotToChosenCsv(Session& session, const PlotPicture& plot) {
    const std::string path = chooseCsvExportFile(session);
    if (path.empty()) return;
    exportPlotCsv(session, plot, path);
}

}  // namespace quelmar
