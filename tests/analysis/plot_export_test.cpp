/*
 * Checks the CSV text built for each plot tag, the export of that text to a chosen or given file,
 * and the readout shown when a plot is clicked. ExportSession gives each curve and beamwidth of
 * both models a constant value that tells the columns of a layout apart, so the number in any CSV
 * field shows which model and quantity filled it, while the session options decide which columns
 * are filled and which are left empty. The click tests build pictures from the same session and
 * turn positions worked out from each plot's scale into the expected meaning.
 */
#include "analysis/plot_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/pattern_plots.h"
#include "analysis/response_plots.h"
#include "analysis/smith_chart.h"
#include "commands/plot_commands.h"
#include "commands/plot_files.h"
#include "drawing/plot_picture.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;
using testing::TestSession;

// The lines of a text whose every line ends with CR LF; a line without its CR LF fails the test.
std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass takes the text up to the next CR LF and moves past it; an empty text gives no
    // lines.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << start;
        // Without this break, end + 2 would wrap the unsigned npos round to 1 and the loop would
        // start over without end; the unterminated tail is dropped.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Sets the first count entries of any array indexed by size_t; count must not exceed its length.
template <typename Array>
void fill(Array& array, int count, float value) {
    for (int i = 0; i < count; ++i)
        array[static_cast<size_t>(i)] = value;
}

// Classic carries a VSWR but no efficiency curve, while NEC 2 carries both; within each layout no
// two filled columns share a value.
struct ExportSession : TestSession {
    ExportSession() {
        session.design = testing::threeElementCheck();
        session.design.title = "SIX EL";
        session.design.source = "QZ9, page 2";  // its comma makes it a quoted field
        session.design.comments = "TEST";
        SweepState& s = session.sweep;
        s.sweepFromMHz = 144;
        s.sweepToMHz = 148;
        fill(s.of(ModelKind::Classic).gain, kSweepPoints, 10.5f);
        fill(s.of(ModelKind::Classic).frontToBack, kSweepPoints, 20);
        fill(s.of(ModelKind::Classic).zinReal, kSweepPoints, 50.25f);
        fill(s.of(ModelKind::Classic).zinImag, kSweepPoints, -3.5f);
        fill(s.of(ModelKind::Classic).vswr, kSweepPoints, 1.25f);
        fill(s.of(ModelKind::Nec2).gain, kSweepPoints, 9.75f);
        fill(s.of(ModelKind::Nec2).frontToBack, kSweepPoints, 18);
        fill(s.of(ModelKind::Nec2).zinReal, kSweepPoints, 48);
        fill(s.of(ModelKind::Nec2).zinImag, kSweepPoints, 2);
        fill(s.of(ModelKind::Nec2).efficiency, kSweepPoints, 98.5f);
        fill(s.of(ModelKind::Nec2).vswr, kSweepPoints, 1.5f);
        PatternState& p = session.patterns;
        fill(p.of(ModelKind::Classic).e, kPatternDirections, 59.5f);
        fill(p.of(ModelKind::Classic).h, kPatternDirections, 58.25f);
        fill(p.of(ModelKind::Nec2).e, kPatternDirections, 57);
        fill(p.of(ModelKind::Nec2).h, kPatternDirections, 56.5f);
        // Beamwidths get their own values, printed on the last CSV row of the pattern layouts.
        p.of(ModelKind::Classic).beamwidthE = 1;
        p.of(ModelKind::Classic).beamwidthH = 2;
        p.of(ModelKind::Nec2).beamwidthE = 0.5f;
        p.of(ModelKind::Nec2).beamwidthH = 0.25f;
    }
};

TEST(PlotCsv, SweepLayoutLeavesTheColumnsOfAModelNotComputedEmpty) {
    // Model choice 0 fills only the Classic columns, 1 only the NEC 2 columns, 2 both; an empty
    // column keeps its separators, so every row has ten fields.
    const struct {
        int16_t model;
        std::string first;
        std::string last;
    } cases[] = {
        {0, " 144 ,  10.5 ,  20 ,  50.25 , -3.5 ,  ,  ,  ,  , ",
         " 148 ,  10.5 ,  20 ,  50.25 , -3.5 ,  ,  ,  ,  , "},
        {1, " 144 ,  ,  ,  ,  ,  9.75 ,  18 ,  48 ,  2 ,  98.5",
         " 148 ,  ,  ,  ,  ,  9.75 ,  18 ,  48 ,  2 ,  98.5"},
        {2, " 144 ,  10.5 ,  20 ,  50.25 , -3.5 ,  9.75 ,  18 ,  48 ,  2 ,  98.5",
         " 148 ,  10.5 ,  20 ,  50.25 , -3.5 ,  9.75 ,  18 ,  48 ,  2 ,  98.5"},
    };
    for (const auto& c : cases) {
        ExportSession t;
        t.session.options.sweepCalcModel = c.model;
        const auto lines = crLfLines(plotCsvText(t.session, "SWEEP"));
        // Four design rows, the column header and one row per sweep point: 51 points from 144 to
        // 148 MHz.
        ASSERT_EQ(lines.size(), 5u + 51u) << c.model;
        // Each design row is padded with nine commas to the ten columns of this layout.
        EXPECT_EQ(lines[0], "Quelmar Version 5.2 Pellicor QZ9LUM ,,,,,,,,,");
        EXPECT_EQ(lines[1], "SIX EL,,,,,,,,,");
        EXPECT_EQ(lines[2], "\"QZ9, page 2\",,,,,,,,,");
        EXPECT_EQ(lines[3], "TEST,,,,,,,,,");
        EXPECT_EQ(lines[4],
                  " Freq. (MHz), Classic Gain dBd , Classic F/B dB  , Classic ZR , Classic ZI , "
                  "Nec 2 Gain dBd, Nec 2 F/B dB  , Nec 2 ZR , Nec 2 ZI, Nec 2 Efficiency ");
        EXPECT_EQ(lines[5], c.first) << c.model;
        // Four MHz over 50 intervals gives 4 / 50 = 0.08 MHz per row.
        EXPECT_EQ(lines[6].substr(0, 10), " 144.08 , ");  // a step of 0.08 MHz
        // Row 55 is the last point, at the upper edge of the band.
        EXPECT_EQ(lines[55], c.last) << c.model;
    }
}

TEST(PlotCsv, OverallLayoutByModel) {
    const struct {
        int16_t model;
        std::string first;
    } cases[] = {
        {0, " 144 ,  10.5 ,  1.25 ,  , "},
        {1, " 144 ,  ,  ,  9.75 ,  1.5"},
        {2, " 144 ,  10.5 ,  1.25 ,  9.75 ,  1.5"},
    };
    for (const auto& c : cases) {
        ExportSession t;
        t.session.options.sweepCalcModel = c.model;
        // The dBi option changes the header only; the stored 10.5 is written as it is.
        t.session.options.gainInDbi = 1;
        const auto lines = crLfLines(plotCsvText(t.session, "OVERALL"));
        ASSERT_EQ(lines.size(), 5u + 51u);
        // Five columns here, so four padding commas; the first and fourth design rows end with a
        // space the other two lack.
        EXPECT_EQ(lines[0], "Quelmar Version 5.2 Pellicor QZ9LUM ,,,, ");
        EXPECT_EQ(lines[1], "SIX EL,,,,");
        EXPECT_EQ(lines[2], "\"QZ9, page 2\",,,,");
        EXPECT_EQ(lines[3], "TEST,,,, ");
        EXPECT_EQ(lines[4],
                  " Freq. (MHz), Classic Matched Gain dBi , Classic VSWR  ,  Nec 2 Matched Gain "
                  "dBi, Nec 2 VSWR ");
        EXPECT_EQ(lines[5], c.first) << c.model;
    }
}

TEST(PlotCsv, PatternLayoutByPlanesAndModel) {
    const std::string a = " .750000020772722";  // direction 1, as the lobe walk reaches it
    // Planes 0 fill only the E columns, 1 only the H columns, 2 both; the model choice then keeps
    // or empties the Classic and NEC 2 columns of each.
    const struct {
        int16_t planes;
        int16_t model;
        std::string direction1;
        std::string beamwidths;
    } cases[] = {
        {0, 0, a + " ,  59.5 ,  ,  , ", "Beamwidths ,  1 ,  ,  , "},
        {0, 1, a + " ,  ,  ,  57 , ", "Beamwidths ,  ,  ,  .5 , "},
        {0, 2, a + " ,  59.5 ,  ,  57 , ", "Beamwidths ,  1 ,  ,  .5 , "},
        {1, 0, a + " ,  ,  58.25 ,  , ", "Beamwidths ,  ,  2 ,  , "},
        {1, 1, a + " ,  ,  ,  ,  56.5", "Beamwidths ,  ,  ,  ,  .25"},
        {1, 2, a + " ,  ,  58.25 ,  ,  56.5", "Beamwidths ,  ,  2 ,  ,  .25"},
        {2, 0, a + " ,  59.5 ,  58.25 ,  , ", "Beamwidths ,  1 ,  2 ,  , "},
        {2, 1, a + " ,  ,  ,  57 ,  56.5", "Beamwidths ,  ,  ,  .5 ,  .25"},
        {2, 2, a + " ,  59.5 ,  58.25 ,  57 ,  56.5", "Beamwidths ,  1 ,  2 ,  .5 ,  .25"},
    };
    for (const auto& c : cases) {
        ExportSession t;
        t.session.options.patternPlanes = c.planes;
        t.session.options.patternCalcModel = c.model;
        // The polar and linear tags share one layout, so both must give the same text.
        for (const char* tag : {"POLAR", "LINEAR"}) {
            const auto lines = crLfLines(plotCsvText(t.session, tag));
            // Four design rows, the header, 241 direction rows, a row of empty fields and the
            // beamwidths row.
            ASSERT_EQ(lines.size(), 5u + 241u + 2u);
            EXPECT_EQ(lines[0], "Quelmar Version 5.2 Pellicor QZ9LUM ,,,,");
            EXPECT_EQ(lines[3], "TEST,,,,");
            EXPECT_EQ(lines[4],
                      " Angle (Degrees),Classic E Rel Gain dB ,Classic H Rel Gain dB  ,Nec 2 E "
                      "Rel Gain dB,Nec 2 H Rel Gain dB ");
            EXPECT_EQ(lines[5].substr(0, 5), " 0 , ");
            EXPECT_EQ(lines[6], c.direction1) << c.planes << "/" << c.model;
            // The row of empty fields separating the directions from the beamwidths.
            EXPECT_EQ(lines[246], " , , , , ");
            EXPECT_EQ(lines[247], c.beamwidths) << c.planes << "/" << c.model;
        }
    }
}

// A design text is one field: quoted when it holds a comma, a double quote or a line break (its
// quotes doubled), written as it is otherwise.
TEST(PlotCsv, DesignTextsAreQuotedOnlyWhenTheyMustBe) {
    // Semicolons, apostrophes, spaces at either end and bytes outside ASCII are written unquoted,
    // and an empty title stays an empty field.
    const struct {
        std::string title;
        std::string field;
    } cases[] = {
        {"6 el, 144 MHz", "\"6 el, 144 MHz\""},
        {"The \"long\" one", "\"The \"\"long\"\" one\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"\"", "\"\"\"\""},
        {" Ann's 6 el; 2 m (\xE9t\xE9) ", " Ann's 6 el; 2 m (\xE9t\xE9) "},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ExportSession t;
        t.session.design.title = c.title;
        // The comments take the same text, so both free-text design rows of every layout are
        // checked.
        t.session.design.comments = c.title;
        for (const char* tag : {"SWEEP", "OVERALL", "POLAR"}) {
            const std::string text = plotCsvText(t.session, tag);
            const size_t title = text.find("\r\n") + 2;
            // Only the field and its first four commas are compared, so one expectation fits the
            // sweep layout's nine padding commas and the four of the others.
            EXPECT_EQ(text.substr(title, c.field.size() + 4), c.field + ",,,,") << tag;
            // The comments row is found after the quoted source row, since a title holding line
            // breaks makes counting CR LF unreliable.
            const size_t source = text.find("\r\n\"QZ9, page 2\"") + 2;
            const size_t comments = text.find("\r\n", source) + 2;
            EXPECT_EQ(text.substr(comments, c.field.size() + 4), c.field + ",,,,") << tag;
        }
    }
}

// A picture with only its tag set; its own CSV text stays empty.
PlotPicture pictureTagged(const std::string& tag) {
    PlotPicture plot;
    plot.tag = tag;
    return plot;
}

TEST(PlotCsv, ExportWritesTheChosenFileOrSaysItCannot) {
    TempDir dir;
    {
        ExportSession t;  // a cancelled dialog does nothing
        exportPlotToChosenCsv(t.session, pictureTagged("SWEEP"));
        // With no scripted file answer the dialog is still opened once, offering the .csv
        // extension, and then nothing is written or said.
        ASSERT_EQ(t.ui.fileDialogs.size(), 1u);
        EXPECT_EQ(t.ui.fileDialogs[0].defaultExtension, ".csv");
        EXPECT_TRUE(t.ui.messages.empty());
        EXPECT_EQ(dir.fileCount(), 0u);
    }
    {
        ExportSession t;
        const std::string path = dir.file("sweep.csv");
        t.ui.fileAnswers = {path};
        exportPlotToChosenCsv(t.session, pictureTagged("SWEEP"));
        EXPECT_TRUE(t.ui.messages.empty());
        // The file holds exactly the CSV text, CR LF line ends included.
        EXPECT_EQ(readFileText(path), plotCsvText(t.session, "SWEEP"));
    }
    {
        ExportSession t;  // another tag: an empty file
        const std::string path = dir.file("other.csv");
        // An unknown tag still counts as success and creates the file, empty.
        EXPECT_TRUE(exportPlotCsv(t.session, pictureTagged("PICTURE"), path));
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(readFileText(path), "");
    }
    {
        ExportSession t;  // a plot that carries its own numbers writes them, whatever its tag
        const std::string path = dir.file("stack.csv");
        PlotPicture plot = pictureTagged("SWEEP");
        // Plain LF line ends, kept as they are: the picture's own text takes precedence over the
        // tag's layout.
        plot.csvText = "Angle (deg),Gain (dBi)\n0,12.5\n";
        EXPECT_TRUE(exportPlotCsv(t.session, plot, path));
        EXPECT_EQ(readFileText(path), plot.csvText);
    }
    const std::string locked = dir.write("locked.csv", "old contents");
    // Leaves the file readable by its owner only, so opening it for writing is expected to fail.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    // A folder that does not exist and a read-only file both make the export return false and show
    // one message naming the path.
    for (const std::string& path : {dir.file("no such folder/out.csv"), locked}) {
        ExportSession t;
        EXPECT_FALSE(exportPlotCsv(t.session, pictureTagged("POLAR"), path));
        EXPECT_EQ(t.ui.messageTexts(),
                  std::vector<std::string>{"The file " + path + " cannot be written."});
    }
    // A failed export leaves the old contents untouched.
    EXPECT_EQ(readFileText(locked), "old contents");
}

TEST(PlotWindow, ClickReadoutAndPictureFormats) {
    // X and Y are printed without trailing zeros and with at most four decimals, so 319.47455
    // reads 319.4745.
    EXPECT_EQ(clickReadout(320, 200), "X = 320     Y=  200");
    EXPECT_EQ(clickReadout(319.47455f, 0.5f), "X = 319.4745     Y=  0.5");

    // The extension is taken from the last path component, in any letter case; a dot in a folder
    // name, a missing extension or an unsupported one such as jpg gives no format.
    const struct {
        const char* path;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"/tmp/plot.svg", PictureFormat::Svg}, {"plot.PNG", PictureFormat::Png},
        {"a.b/plot.png", PictureFormat::Png},  {"plot.jpg", std::nullopt},
        {"a.svg/plot", std::nullopt},          {"plot", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureFormatFor(c.path), c.format) << c.path;
}

// What a click says after the position in the picture's own units: the line after CR LF, or
// nothing.
std::string meaningOf(const PlotPicture& plot, double x, double y) {
    const std::string text = clickReadout(plot, static_cast<float>(x), static_cast<float>(y));
    // Checks that the readout starts with the plain position line; with no CR, find gives npos and
    // the whole text is compared.
    EXPECT_EQ(text.substr(0, text.find('\r')),
              clickReadout(static_cast<float>(x), static_cast<float>(y)));
    const size_t lineEnd = text.find("\r\n");
    return lineEnd == std::string::npos ? "" : text.substr(lineEnd + 2);
}

TEST(PlotWindow, AClickSaysWhatThePointStandsFor) {
    ExportSession t;
    const PlotPicture polarLog = polarPlotPicture(t.session);
    // Style 1 draws the polar plot on a linear dB scale, where style 0 gave the logarithmic one.
    t.session.options.graphStyle = 1;
    const PlotPicture polarLinear = polarPlotPicture(t.session);
    const PlotPicture linear = linearPlotPicture(t.session);
    const PlotPicture sweep = sweepPlotPicture(t.session);
    // Set before the overall picture, so its gain is labelled and read in dBi.
    t.session.options.gainInDbi = 1;
    const PlotPicture overall = overallPlotPicture(t.session);
    const PlotPicture smith = smithChartPicture(t.session);  // on 50 ohms: no line impedance

    // A polar point at radius r and angle a from straight up: 160 units to full scale, the
    // vertical squeezed by 0.9375; 3 dB down is 0.89 ^ 1.5 of full scale on the log scale.
    auto polar = [](double centreX, double degrees, double r) {
        // Degrees to radians; the sine moves right of the centre and the cosine up from y 200,
        // hence the minus.
        const double a = degrees * 3.14159265358979 / 180;
        return std::pair{centreX + r * std::sin(a), 200 - 0.9375 * r * std::cos(a)};
    };
    // The E pattern is centred at x 480 and the H pattern at x 160; the exponent is half the dB
    // drop, so 10 dB down is 0.89 ^ 5.
    const auto [eX, eY] = polar(480, 45, 160 * std::pow(0.89, 1.5));
    const auto [hX, hY] = polar(160, -90, 160 * std::pow(0.89, 5));
    // The linear dB scale spans 60 dB from rim to centre, so -10 dB lies at 50 / 60 of full scale.
    const auto [lX, lY] = polar(160, 135, 160 * 50.0 / 60);
    // The Smith chart's rim is 165 pixels from its centre at (200, 200).
    const double rimX = 165 * smith.canvas.logicalWidth() / smith.canvas.pixelWidth();
    const double rimY = 165 * smith.canvas.logicalHeight() / smith.canvas.pixelHeight();

    // Forward E sits at y 200 - 0.9375 * 160 = 50; the linear plot puts 3 units per degree right
    // of x 50 and 3 per dB below a 4-unit top margin, scaled by 1.875 vertically; the sweep panels
    // span 250 units for 4 MHz, the overall ones 600.
    const struct {
        const char* what;
        const PlotPicture& plot;
        double x;
        double y;
        // Sweep gain climbs 4 units per dB from 88 and F/B 2 per dB from 184; resistance is 88
        // less the ohms, reactance falls 0.8 units per ohm below 144; overall VSWR rises 40 units
        // per unit from 88 and overall gain 4 per dB from 184.
        std::string meaning;
    } cases[] = {
        {"E forward", polarLog, 480, 50, "E pattern: 0.0 deg, 0.0 dB"},
        {"E 3 dB down", polarLog, eX, eY, "E pattern: 45.0 deg, -3.0 dB"},
        {"H left side", polarLog, hX, hY, "H pattern: 90.0 deg, -10.0 dB"},
        {"H centre", polarLog, 160, 200, "H pattern: 0.0 deg, below -60 dB"},
        {"linear dB scale", polarLinear, lX, lY, "H pattern: 135.0 deg, -10.0 dB"},
        {"linear dB centre", polarLinear, 480, 200, "E pattern: 0.0 deg, -60.0 dB"},
        {"beyond the rings", polarLog, 320, 20, ""},
        {"linear plot", linear, 50 + 3 * 90, (3 * 20 + 4) * 1.875, "90.0 deg, -20.0 dB"},
        {"linear plot corner", linear, 50, 7.5, "0.0 deg, 0.0 dB"},
        {"linear plot margin", linear, 20, 100, ""},
        {"sweep gain", sweep, 16 + 125, 1.875 * (88 - 4 * 12.5), "146.00 MHz: gain 12.5 dBd"},
        {"sweep F/B", sweep, 16 + 250, 1.875 * (184 - 2 * 20), "148.00 MHz: F/B 20.0 dB"},
        {"sweep resistance", sweep, 336, 1.875 * 38, "144.00 MHz: Zin real 50.0 ohms"},
        {"sweep reactance", sweep, 336 + 125, 1.875 * (144 + 0.8 * 25),
         "146.00 MHz: Zin imag -25.0 ohms"},
        {"between the panels", sweep, 300, 1.875 * 38, ""},
        {"below the panels", sweep, 141, 1.875 * 190, ""},
        {"overall VSWR", overall, 16 + 300, 1.875 * (88 - 40 * 0.5), "146.00 MHz: VSWR 1.50"},
        {"overall gain", overall, 16 + 600, 1.875 * (184 - 4 * 10),
         "148.00 MHz: matched gain 10.0 dBi"},
        {"Smith centre", smith, 200, 200, "Z = 50.0 + j 0.0 ohms, VSWR 1.00"},
        {"Smith 25 ohms", smith, 200 - rimX / 3, 200, "Z = 25.0 + j 0.0 ohms, VSWR 2.00"},
        {"Smith inductive", smith, 200, 200 - rimY / 3, "Z = 40.0 + j 30.0 ohms, VSWR 2.00"},
        {"Smith capacitive", smith, 200, 200 + rimY / 3, "Z = 40.0 - j 30.0 ohms, VSWR 2.00"},
        {"off the chart", smith, 500, 200, ""},
    };
    // A third of the Smith rim radius is a reflection of magnitude 1/3: leftwards Z = 50 * (2/3) /
    // (4/3) = 25 ohms, upwards 50 * (1 + j/3) / (1 - j/3) = 40 + j30 ohms, both with VSWR (4/3) /
    // (2/3) = 2.
    for (const auto& c : cases) {
        EXPECT_EQ(meaningOf(c.plot, c.x, c.y), c.meaning) << c.what;
    }
    // A picture that says nothing of its axes gets the position alone.
    EXPECT_EQ(clickReadout(PlotPicture{}, 320, 200), "X = 320     Y=  200");
}

}  // namespace
}  // namespace quelmar
