// The texts the main window shows for the design and its last results.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "design/design_record.h"
#include "design/program_options.h"

namespace quelmar {

constexpr int kElementRows = kMaxElements;  // Elementlabel(0) to Elementlabel(23)

// In the system's encoding, as every text for the user interface (design/text_encoding.h).
struct DisplayTexts {
    std::string file;          // filebox
    std::string lastSaved;     // lastsavedbox
    std::string title;         // titletext
    std::string source;        // sourcetext
    std::string comments;      // commenttext
    std::string frequency;     // freqtext
    std::string tableHeading;  // the element table's caption
    std::string gain;          // Gainbox
    std::string frontToBack;   // fbbox
    std::string zin;           // zinbox
    std::string model;         // CalcType
    std::string modelAdvice;   // CalcType's tooltip: empty, or which model to trust
    std::string efficiency;    // effval
    // The five result texts above belong to the design as it was before its last change: they
    // are shown greyed, with kResultsOutOfDateTip, until the next calculation.
    bool resultsOutOfDate = false;
    std::array<std::string, kElementRows> rows;  // Elementlabel(k) shows element k + 1
    int visibleRows = 0;  // rows 0 to visibleRows - 1 are shown, the rest hidden
    std::string boom;     // boombox
    std::string match;    // matchbox
};

// The tooltip of CalcType after a Classic result: how far to trust it, and when to confirm it
// with NEC 2.
inline constexpr const char* kClassicModelAdvice =
    "Classic Model: a quick estimate, fair for comparing and tuning designs.\r\n"
    "Its gain reads about 2 dB above NEC 2 (it is taken against an isotropic\r\n"
    "radiator although shown as dBd) and may be a further half dB out either way;\r\n"
    "its front-to-back ratio can be off by 10 dB or more.\r\n"
    "Confirm a finished design with NEC 2 (Toolbox - Options, Model page):\r\n"
    "it agrees with measured Yagis within a few tenths of a dB.";

// The tooltip of result texts that no longer belong to the design.
inline constexpr const char* kResultsOutOfDateTip =
    "These figures are from before the last change to the design.\r\n"
    "Calculate again to bring them up to date.";

// The tooltip of CalcType after a Fast MoM result.
inline constexpr const char* kMomModelAdvice =
    "Fast MoM Model: the currents on the elements solved by the method of moments in the\r\n"
    "program itself, in about a millisecond. On thin elements it agrees with NEC 2 within\r\n"
    "0.15 dB of gain and 2 ohms; on fat elements (thicker than about a hundredth of their\r\n"
    "length) the two differ by a few ohms of reactance and up to 2 dB of front-to-back\r\n"
    "ratio, NEC 2's extended thin-wire kernel being the rougher of the two there.\r\n"
    "It suits optimising; figures of a finished design can be confirmed with NEC 2.";

// The one-column and two-column headings of the element table.
std::string oneColumnHeading();
std::string twoColumnHeading();

// Every text of the main window for the design. A row whose element has a stored length of 0
// keeps the text it had, so the row texts shown before are passed in.
DisplayTexts displayTexts(const DesignRecord& design, const ProgramOptions& options,
                          const std::array<std::string, kElementRows>& previousRows);

// The text padded with blanks, or cut, to exactly width characters.
std::string padRight(std::string_view text, int width);

// The name of element 1 to 24 in the element table: "Ref.   ", "Drv.   ", then the directors
// "1D", "2D", ... (element 3 is 1D).
std::string elementName(int element);

// The text of one element row (element 1 to 24).
std::string elementRowText(const DesignRecord& design, int element);

// What follows the boom diameter on the main window's boom line and in the report:
// " (M)    Element lengths displayed using ... correction factor" with the options' method.
std::string boomMethodSuffix(const ProgramOptions& options);

}  // namespace quelmar
