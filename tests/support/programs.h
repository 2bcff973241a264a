// Real programs for tests: the built executables, and small shell scripts written into a test's
// folder to stand in for a program that fails in a chosen way.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "nec/child_process.h"
#include "support/temp_dir.h"

namespace quelmar::testing {

// The program's directory of the build (QUELMAR_BIN_DIR), with a trailing '/'.
inline std::string binDir() {
    const char* dir = std::getenv("QUELMAR_BIN_DIR");
    std::string path = dir ? dir : "bin";
    if (path.back() != '/') path += '/';
    return path;
}

// Writes an executable shell script.
inline std::string writeScript(const TempDir& dir, const std::string& name,
                               const std::string& body) {
    std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

struct ProgramRun {
    int status = -1;  // exit code, or 128 + signal
    std::chrono::milliseconds took{0};
    std::string output;  // standard output and error
};

// Runs a program to its end (or kills it after the time-out) in the given folder.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory,
                             std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    TempDir logs;
    ChildStart request;
    request.program = program;
    request.arguments = arguments;
    request.workingDirectory = workingDirectory;
    request.outputPath = logs.file("output");
    request.nullInput = true;
    ProgramRun run;
    auto started = std::chrono::steady_clock::now();
    auto child = ChildProcess::start(request);
    if (!child) return run;
    auto deadline = started + timeout;
    std::optional<int> status;
    while (!(status = child->poll()) && std::chrono::steady_clock::now() < deadline) {
        child->wait(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
    }
    if (!status) child->kill();
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    run.status = status.value_or(-1);
    run.output = readFileText(logs.file("output"));
    return run;
}

// True once the process has ended (a zombie waiting for its parent counts as ended), waiting up
// to the given time for it.
inline bool processEnds(int pid, std::chrono::milliseconds within = std::chrono::seconds(2)) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        stat >> pidText >> name >> state;
        if (state == "Z") return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        usleep(10000);
    }
}

}  // namespace quelmar::testing
