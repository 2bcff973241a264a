// quelmar-cli: the batch front end. Computes a design file with the Classic model and prints
// the results, without a window.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "classic/calculation_driver.h"
#include "design/design_commands.h"
#include "design/file_io.h"
#include "design/number_forms.h"
#include "session.h"

namespace {

using namespace quelmar;

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFile = 3;

constexpr const char* kUsage =
    R"(Usage: quelmar-cli calc FILE.yag [--double] [--dbi] [--json] [--save OUT.yag]

Loads the design file as File > Open does, computes it with the Classic model and prints the
input impedance, the forward gain, the front-to-back ratio and the model.

Options:
  --double       use the double-precision Classic solver (default: single precision)
  --dbi          give the gain in dBi (default: dBd; dBi = dBd + 2.15)
  --json         print one JSON object with the keys zin_real, zin_imag, gain_db,
                 front_to_back_db and model
  --save OUT.yag write the design with its new results to OUT.yag (version-5 layout)
  --help         show this text

Messages the desktop program would show in a message box go to standard error, one line each.

Exit codes:
  0  the design was calculated (and saved, with --save)
  1  the calculation was refused (too few elements, spacings out of order, a design the
     model cannot solve)
  2  usage error
  3  the design file cannot be read or is not a design file, or OUT.yag cannot be written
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
    std::string fileDialog(const FileDialogRequest&) override { return ""; }
    void refreshDisplay() override {}
    void setBusy(bool) override {}
    void yieldToEvents() override {}
    void showEngineWait(bool) override {}
    bool engineGiveUpRequested() override { return false; }
    void setClipboardText(const std::string&) override {}
    void printLines(const std::vector<std::string>&, int) override {}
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
                  << ", \"front_to_back_db\": " << bareForm(d.frontToBackDb)
                  << ", \"model\": " << jsonString(d.lastModelName) << "}\n";
        return;
    }
    bool negative = d.zinImag < 0;
    std::cout << "Input impedance: " << patternForm(d.zinReal, "0.00")
              << (negative ? " - j" : " + j")
              << patternForm(negative ? -d.zinImag : d.zinImag, "0.00") << " ohms\n"
              << "Gain: " << patternForm(d.gainDb, "0.00")
              << (session.options.gainInDbi ? " dBi\n" : " dBd\n")
              << "Front-to-back ratio: " << patternForm(d.frontToBackDb, "0.00") << " dB\n"
              << "Model: " << d.lastModelName << '\n';
}

int usageError(const std::string& problem) {
    std::cerr << "quelmar-cli: " << problem << "\n\n" << kUsage;
    return kExitUsage;
}

int calc(const std::vector<std::string>& args) {
    std::optional<std::string> designPath;
    std::optional<std::string> savePath;
    bool doublePrecision = false;
    bool dbi = false;
    bool json = false;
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
    session.options.basicCalcModel = 0;
    if (!openDesignFile(session, *designPath)) return kExitFile;

    runBasicCalculation(session);
    if (session.design.lastModelName != "Classic") return kExitRefused;
    printResults(session, json);
    if (savePath && !saveDesignToFile(session, *savePath)) return kExitFile;
    return kExitOk;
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
    if (args[0] != "calc") return usageError("unknown command " + args[0]);
    return calc(std::vector<std::string>(args.begin() + 1, args.end()));
}
