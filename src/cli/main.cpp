// quelmar-cli: the batch front end. Computes a design file with the Classic model or the NEC 2
// engine and prints the results, or writes its NEC 2 card deck, without a window.
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "classic/calculation_driver.h"
#include "design/design_commands.h"
#include "design/file_io.h"
#include "design/number_forms.h"
#include "nec/nec_deck.h"
#include "session.h"

namespace {

using namespace quelmar;

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFile = 3;

constexpr const char* kUsage =
    R"(Usage: quelmar-cli calc FILE.yag [--model classic|nec] [--segments N] [--double] [--dbi]
                       [--json] [--save OUT.yag]
       quelmar-cli export-nec FILE.yag OUT.nec [--plane E|H] [--segments N]

calc loads the design file as File > Open does, computes it as Calculate > Basic does and prints
the input impedance, the forward gain, the front-to-back ratio and the model; with the NEC 2
engine also the efficiency.

export-nec writes the NEC 2 card deck of the design as File > Export does (the deck of the basic
calculation, with the stored diameter of the driven element).

Options:
  --model M      classic (default): the Classic model; nec: the NEC 2 engine lumnec2 in this
                 program's directory, which runs nec2c (it writes sxinfil.nec and reads
                 sxoutfil.txt there)
  --segments N   segments per element for the NEC 2 deck: 5, 7, ..., 33 (default 21)
  --double       use the double-precision Classic solver (default: single precision)
  --dbi          give the gain in dBi (default: dBd; dBi = dBd + 2.15)
  --json         print one JSON object with the keys zin_real, zin_imag, gain_db,
                 front_to_back_db and model (and efficiency_percent with --model nec)
  --save OUT.yag write the design with its new results to OUT.yag (version-5 layout)
  --plane P      the pattern plane of the deck: E (default) or H
  --help         show this text

Messages the desktop program would show in a message box go to standard error, one line each.

Exit codes:
  0  the design was calculated (and saved, with --save), or the deck was written
  1  the calculation was refused (too few elements, spacings out of order, a design the
     model cannot solve) or the NEC 2 engine failed
  2  usage error
  3  the design file cannot be read or is not a design file, or OUT.yag or OUT.nec cannot be
     written
)";

// Messages go to standard error, one line each; nothing is ever asked.
class CliUi : public UserInterface {
  public:
    MessageAnswer messageBox(const std::string& text, MessageButtons buttons,
                             const std::string&) override {
        std::string line;
        for (char c : text)
            line += (c == '\r' || c == '\n') ? ' ' : c;
        size_t first = line.find_first_not_of(' ');
        size_t last = line.find_last_not_of(' ');
        std::cerr << (first == std::string::npos ? "" : line.substr(first, last - first + 1))
                  << '\n';
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
    std::optional<std::string> inputPrompt(const std::string&, const std::string&,
                                           const std::string&) override {
        return std::nullopt;
    }
    // The batch front end names its files on the command line: a dialog answers with that name.
    std::string fileDialog(const FileDialogRequest&) override { return fileAnswer; }
    void refreshDisplay() override {}
    void setBusy(bool) override {}
    void yieldToEvents() override {}
    void showEngineWait(bool) override {}
    bool engineGiveUpRequested() override { return false; }
    void setClipboardText(const std::string&) override {}
    void printLines(const std::vector<std::string>&, int) override {}

    std::string fileAnswer;
};

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

void printResults(const Session& session, bool json) {
    const DesignRecord& d = session.design;
    if (json) {
        std::cout << "{\"zin_real\": " << bareForm(d.zinReal)
                  << ", \"zin_imag\": " << bareForm(d.zinImag)
                  << ", \"gain_db\": " << bareForm(d.gainDb)
                  << ", \"front_to_back_db\": " << bareForm(d.frontToBackDb);
        if (d.lastModelName == "Nec 2") {
            std::cout << ", \"efficiency_percent\": " << bareForm(d.efficiencyPercent);
        }
        std::cout << ", \"model\": " << jsonString(d.lastModelName) << "}\n";
        return;
    }
    bool negative = d.zinImag < 0;
    std::cout << "Input impedance: " << patternForm(d.zinReal, "0.00")
              << (negative ? " - j" : " + j")
              << patternForm(negative ? -d.zinImag : d.zinImag, "0.00") << " ohms\n"
              << "Gain: " << patternForm(d.gainDb, "0.00")
              << (session.options.gainInDbi ? " dBi\n" : " dBd\n")
              << "Front-to-back ratio: " << patternForm(d.frontToBackDb, "0.00") << " dB\n";
    if (d.lastModelName == "Nec 2") {
        std::cout << "Efficiency: " << patternForm(d.efficiencyPercent, "0.00") << " %\n";
    }
    std::cout << "Model: " << d.lastModelName << '\n';
}

int usageError(const std::string& problem) {
    std::cerr << "quelmar-cli: " << problem << "\n\n" << kUsage;
    return kExitUsage;
}

// Segments per element as the options offer them: 5, 7, ..., 33.
std::optional<int16_t> parseSegments(const std::string& text) {
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value < 5 || value > 33 || value % 2 == 0) return std::nullopt;
    return static_cast<int16_t>(value);
}

int calc(const std::vector<std::string>& args) {
    std::optional<std::string> designPath;
    std::optional<std::string> savePath;
    bool doublePrecision = false;
    bool dbi = false;
    bool json = false;
    bool nec = false;
    int16_t segments = ProgramOptions{}.necSegments;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--double") {
            doublePrecision = true;
        } else if (arg == "--dbi") {
            dbi = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--save") {
            if (i + 1 >= args.size()) return usageError("--save needs a file name");
            savePath = args[++i];
        } else if (arg == "--model") {
            if (i + 1 >= args.size()) return usageError("--model needs classic or nec");
            const std::string& model = args[++i];
            if (model != "classic" && model != "nec") {
                return usageError("--model needs classic or nec, not " + model);
            }
            nec = model == "nec";
        } else if (arg == "--segments") {
            auto value = i + 1 < args.size() ? parseSegments(args[++i]) : std::nullopt;
            if (!value) return usageError("--segments needs an odd number from 5 to 33");
            segments = *value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else if (!designPath) {
            designPath = arg;
        } else {
            return usageError("more than one design file given");
        }
    }
    if (!designPath) return usageError("calc needs a design file");

    CliUi ui;
    Session session(ui);
    session.appDir = executableDirectory();
    session.options.classicPrecision = doublePrecision ? 1 : 0;
    session.options.gainInDbi = dbi ? 1 : 0;
    session.options.basicCalcModel = nec ? 1 : 0;
    session.options.necSegments = segments;
    session.options.necTerminatePrompt = false;
    if (!openDesignFile(session, *designPath)) return kExitFile;

    runBasicCalculation(session);
    if (session.design.lastModelName != (nec ? "Nec 2" : "Classic")) return kExitRefused;
    printResults(session, json);
    if (savePath && !saveDesignToFile(session, *savePath)) return kExitFile;
    return kExitOk;
}

int exportNec(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    std::string plane = "E";
    int16_t segments = ProgramOptions{}.necSegments;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--plane") {
            if (i + 1 >= args.size() || (args[i + 1] != "E" && args[i + 1] != "H")) {
                return usageError("--plane needs E or H");
            }
            plane = args[++i];
        } else if (arg == "--segments") {
            auto value = i + 1 < args.size() ? parseSegments(args[++i]) : std::nullopt;
            if (!value) return usageError("--segments needs an odd number from 5 to 33");
            segments = *value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) return usageError("export-nec needs a design file and a deck file");

    CliUi ui;
    Session session(ui);
    session.appDir = executableDirectory();
    session.options.necSegments = segments;
    session.options.patternPlanes = plane == "H" ? 1 : 0;
    if (!openDesignFile(session, paths[0])) return kExitFile;
    if (session.design.elementCount <= 1) {
        ui.message(kInsufficientData);
        return kExitRefused;
    }
    ui.fileAnswer = paths[1];
    return exportNecDeck(session) ? kExitOk : kExitFile;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kExitOk;
        }
    }
    if (args.empty()) return usageError("no command given");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "calc") return calc(rest);
    if (args[0] == "export-nec") return exportNec(rest);
    return usageError("unknown command " + args[0]);
}
