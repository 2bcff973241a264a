// The genetic optimiser in NEC 2 mode: the workers run the real engine, each run in a private
// folder of its own; Abort and closing the window end the engines that are running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>

#include "commands/genetic_optimiser.h"
#include "nec/engine_run.h"
#include "support/programs.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "windows/genetic_window.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;
using testing::TemporaryBase;

// A scripted interface that lets a test act whenever the run lets the events through.
class PollingUi : public testing::ScriptedUi {
  public:
    void yieldToEvents() override {
        ScriptedUi::yieldToEvents();
        if (onYield) onYield();
    }
    std::function<void()> onYield;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A run of a three-element design with both the basic and the pattern calculations on the NEC 2
// engine, whose program in the program's directory is given by the test.
struct NecRun {
    TempDir appDir;
    TempDir base;
    TemporaryBase tmpdir{base.path()};
    PollingUi ui;
    Session session{ui};
    GeneticWindowModel window;

    NecRun(int threads, const std::string& engineScript) {
        testing::writeScript(appDir, "lumnec2", engineScript);
        session.appDir = appDir.path();
        session.clock = [] { return DateTime{2026, 12, 12, 21, 10, 3}; };
        session.design = testing::yagiDesign(3);
        session.options.basicCalcModel = 1;
        session.options.autoCalcModel = 1;
        loadGeneticWindow(session, window);
        session.genetic.parameters.worldSize = 3;
        session.genetic.parameters.breedSize = 2;
        window.genText = "1";
        window.threads = threads;
        window.seed = 5;
    }
    void press() { runGeneticOptimiser(session, window, {}); }
};

TEST(GeneticNec, WorkersRunTheEngineEachInAFolderOfItsOwn) {
    std::vector<GeneticState> results;
    for (int threads : {2, 1}) {
        SCOPED_TRACE(threads);
        TempDir log;
        // The real engine, after noting the folder it was started in.
        NecRun run(threads, "echo \"$PWD\" >> " + log.file("folders") + "\nexec " +
                                testing::binDir() + "lumnec2");
        run.press();
        EXPECT_EQ(run.ui.messageTexts(), std::vector<std::string>{});
        EXPECT_EQ(run.session.genetic.lastRun.threads, threads);
        EXPECT_EQ(run.session.genetic.lastRun.refused, 0);
        EXPECT_GT(run.session.genetic.bestFitness, 0);
        EXPECT_EQ(run.session.design.lastModelName, "Nec 2");

        // 4 individuals, then 2 children, each at 3 frequencies with a basic and a pattern run;
        // then the basic calculation of the best.
        const auto folders = linesOf(readFileText(log.file("folders")));
        EXPECT_EQ(folders.size(), 37u);
        EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
        for (const std::string& folder : folders)
            EXPECT_EQ(folder.rfind(run.base.path() + "quelmar", 0), 0u) << folder;
        EXPECT_EQ(run.base.fileCount(), 0u);  // every folder went with its run
        results.push_back(run.session.genetic);
    }
    EXPECT_EQ(results[0].geneticPopulation, results[1].geneticPopulation);
    EXPECT_EQ(results[0].geneticScores, results[1].geneticScores);
}

TEST(GeneticNec, AbortAndCloseEndTheRunningEngines) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "abort");
        TempDir log;
        // An engine that notes its process and then keeps working.
        NecRun run(2, "echo $$ >> " + log.file("engines") + "\nexec sleep 60");
        const DesignRecord before = run.session.design;
        run.ui.onYield = [&] {
            if (linesOf(readFileText(log.file("engines"))).size() < 2) return;
            (close ? run.window.closeRequested : run.window.abortTicked) = true;
        };
        const auto started = std::chrono::steady_clock::now();
        run.press();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

        const auto engines = linesOf(readFileText(log.file("engines")));
        EXPECT_EQ(engines.size(), 2u);
        for (const std::string& pid : engines)
            EXPECT_TRUE(testing::processEnds(std::stoi(pid))) << pid;
        EXPECT_EQ(run.base.fileCount(), 0u);
        EXPECT_EQ(run.window.timeToGo, kStoppedBeforeScored);
        EXPECT_EQ(run.window.command1Caption, "Begin");
        EXPECT_FALSE(run.window.running);
        EXPECT_FALSE(run.session.genetic.evaluated);
        EXPECT_EQ(run.session.design.elementLength, before.elementLength);
        EXPECT_FALSE(run.session.designDirty);
        EXPECT_TRUE(run.ui.messages.empty());
    }
}

TEST(GeneticNec, NoScoredVariantStopsWithTheReasonOfTheFirstRefusal) {
    struct Case {
        const char* name;
        std::string engine;  // the engine program's script
        bool noTmpdir;       // the folder for the engines' folders is missing
        std::string reason;
    };
    const Case cases[] = {
        {"an engine that fails", "exit 3", false, necReturnedErrorMessage(3)},
        {"an engine without output", "exit 0", false, kUnspecifiedNecError},
        {"no folder for the engine", "exit 0", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NecRun run(2, c.engine);
        std::optional<TemporaryBase> missing;
        if (c.noTmpdir) missing.emplace(run.base.file("missing"));
        const std::string reason = c.noTmpdir ? noEngineFolderMessage() : c.reason;
        const DesignRecord before = run.session.design;
        run.press();
        EXPECT_EQ(run.ui.messageTexts(),
                  std::vector<std::string>{std::string(kNothingScored) + "\r\n" + reason});
        EXPECT_EQ(run.session.genetic.lastRun.refused, 4);
        EXPECT_FALSE(run.session.genetic.evaluated);
        EXPECT_EQ(run.session.design.elementLength, before.elementLength);
        EXPECT_FALSE(run.session.designDirty);
        EXPECT_EQ(run.window.command1Caption, "Begin");
        EXPECT_EQ(run.base.fileCount(), 0u);
    }
}

}  // namespace
}  // namespace quelmar
