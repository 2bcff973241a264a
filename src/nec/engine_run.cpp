#include "nec/engine_run.h"

#include "design/file_io.h"
#include "design/number_forms.h"
#include "session.h"

namespace quelmar {

namespace {

// The engine's time on screen: the wait cursor, the Give Up window when the options ask for it,
// and the flag that keeps other commands from starting. Undone on every path.
class EngineWaitScope {
  public:
    explicit EngineWaitScope(Session& session) : session_(session) {
        session_.engineRunning = true;
        session_.ui.setBusy(true);
        if (session_.options.necTerminatePrompt) session_.ui.showEngineWait(true);
    }
    ~EngineWaitScope() { end(); }
    EngineWaitScope(const EngineWaitScope&) = delete;
    EngineWaitScope& operator=(const EngineWaitScope&) = delete;

    void end() {
        if (ended_) return;
        ended_ = true;
        if (session_.options.necTerminatePrompt) session_.ui.showEngineWait(false);
        session_.ui.setBusy(false);
        session_.engineRunning = false;
    }

  private:
    Session& session_;
    bool ended_ = false;
};

}  // namespace

std::string necReturnedErrorMessage(int code) {
    return "Nec 2 Returned Error no. " + plainForm(code);
}

bool giveUpEngine(ChildProcess& engine) {
    return engine.terminate(kEngineStopGrace);
}

int runEngine(Session& session) {
    if (session.engineRunning) return -1;  // one engine at a time
    EngineWaitScope scope(session);
    bool offerGiveUp = session.options.necTerminatePrompt;

    ChildStart request;
    request.program = session.appDir + std::string(kEngineProgram);
    request.workingDirectory = session.appDir;
    request.nullInput = true;
    request.ownProcessGroup = true;  // Give Up ends the engine and the solver it started
    auto engine = ChildProcess::start(request);
    if (!engine) {
        scope.end();
        session.ui.message(kProcessCreateFailed);
        return -1;
    }
    while (true) {
        if (auto status = engine->wait(kEngineWaitSlice)) return *status;
        session.ui.yieldToEvents();
        if (offerGiveUp && session.ui.engineGiveUpRequested()) {
            giveUpEngine(*engine);
            return -1;
        }
    }
}

std::optional<std::string> runEngineOnDeck(Session& session, const NecDeckRequest& request,
                                           DeckFailureReport deckFailure) {
    std::string deckPath = session.appDir + std::string(kNecInputFile);
    std::string outputPath = session.appDir + std::string(kNecOutputFile);
    if (writeNecDeck(deckPath, session.design, session.options, request) !=
        DeckWriteResult::Written) {
        session.ui.message(deckFailure == DeckFailureReport::NameTheFile
                               ? cannotWriteFileMessage(deckPath)
                               : std::string(kNecDataProblem));
        return std::nullopt;
    }
    if (fileExists(outputPath) && !removeFile(outputPath)) {
        // Stale numbers must never pass for the new run's.
        session.ui.message(kNecDataProblem);
        return std::nullopt;
    }
    int code = runEngine(session);
    if (code != 0) {
        session.ui.message(necReturnedErrorMessage(code));
        return std::nullopt;
    }
    if (!fileExists(outputPath)) {
        session.ui.message(kUnspecifiedNecError);
        return std::nullopt;
    }
    auto text = readWholeFile(outputPath);
    if (!text) {
        session.ui.message(kNecDataProblem);
        return std::nullopt;
    }
    return text;
}

}  // namespace quelmar
