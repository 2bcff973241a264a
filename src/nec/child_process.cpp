#include "nec/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace quelmar {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The status we report when the system no longer knows how the child ended (someone else
// reaped it).
constexpr int kUnknownExitStatus = 255;
// How long to sleep between looks at a child when the kernel offers no process descriptor.
constexpr milliseconds kPollingStep{2};

int statusFromWait(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return kUnknownExitStatus;
}

int openPidFd(pid_t pid) {
    long fd = syscall(SYS_pidfd_open, pid, 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
}

int millisecondsLeft(steady_clock::time_point deadline) {
    auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now()).count();
    if (left < 0) return 0;
    return left > 1000000 ? 1000000 : static_cast<int>(left);
}

// Sleeps a short step; false when a signal cut it short.
bool sleepStep(int maximumMs) {
    int ms = maximumMs < static_cast<int>(kPollingStep.count())
                 ? maximumMs
                 : static_cast<int>(kPollingStep.count());
    timespec pause{0, static_cast<long>(ms) * 1000000L};
    return nanosleep(&pause, nullptr) == 0;
}

bool isRunnableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The signals whose disposition a child must not inherit from us.
constexpr int kResetSignals[] = {SIGPIPE, SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                 SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM, SIGTTOU};

}  // namespace

std::optional<std::string> findProgram(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isRunnableFile(name)) return name;
        return std::nullopt;
    }
    const char* pathVariable = std::getenv("PATH");
    std::string folders = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder = ".";
        std::string candidate = folder + "/" + name;
        if (isRunnableFile(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<ChildProcess> ChildProcess::start(const ChildStart& request, std::string* error) {
    auto fail = [&](int code) -> std::optional<ChildProcess> {
        if (error) *error = std::strerror(code);
        return std::nullopt;
    };
    if (request.program.empty()) return fail(ENOENT);

    std::vector<std::string> words;
    words.push_back(request.program);
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int code = posix_spawn_file_actions_init(&actions)) return fail(code);
    if (int code = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return fail(code);
    }

    int code = 0;
    if (request.nullInput) {
        code = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (code == 0 && !request.outputPath.empty()) {
        code = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, request.outputPath.c_str(),
                                                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (code == 0) {
            code = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }
    }
    if (code == 0 && !request.workingDirectory.empty()) {
        code = posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory.c_str());
    }

    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.ownProcessGroup) flags |= POSIX_SPAWN_SETPGROUP;
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signalNumber : kResetSignals)
        sigaddset(&defaults, signalNumber);
    if (code == 0) code = posix_spawnattr_setflags(&attributes, flags);
    if (code == 0) code = posix_spawnattr_setsigmask(&attributes, &emptyMask);
    if (code == 0) code = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (code == 0 && request.ownProcessGroup) code = posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = -1;
    if (code == 0) {
        code =
            posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (code != 0) return fail(code);
    return ChildProcess(pid, openPidFd(pid), request.ownProcessGroup);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      pidFd_(other.pidFd_),
      groupLeader_(other.groupLeader_),
      status_(other.status_) {
    other.release();
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (running() && pid_ > 0) kill();
        closePidFd();
        pid_ = other.pid_;
        pidFd_ = other.pidFd_;
        groupLeader_ = other.groupLeader_;
        status_ = other.status_;
        other.release();
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && running()) kill();
    closePidFd();
}

void ChildProcess::release() {
    pid_ = -1;
    pidFd_ = -1;
    status_ = 0;
}

void ChildProcess::closePidFd() {
    if (pidFd_ >= 0) ::close(pidFd_);
    pidFd_ = -1;
}

std::optional<int> ChildProcess::poll() {
    if (status_ || pid_ <= 0) return status_;
    int waitStatus = 0;
    pid_t result = waitpid(pid_, &waitStatus, WNOHANG);
    if (result == pid_) {
        status_ = statusFromWait(waitStatus);
    } else if (result < 0 && errno == ECHILD) {
        status_ = kUnknownExitStatus;
    }
    if (status_) closePidFd();
    return status_;
}

std::optional<int> ChildProcess::wait(milliseconds timeout) {
    auto deadline = steady_clock::now() + timeout;
    while (true) {
        if (auto status = poll()) return status;
        int left = millisecondsLeft(deadline);
        if (left <= 0) return std::nullopt;
        if (pidFd_ >= 0) {
            pollfd descriptor{pidFd_, POLLIN, 0};
            if (::poll(&descriptor, 1, left) < 0 && errno == EINTR) return poll();
        } else if (!sleepStep(left)) {
            return poll();
        }
    }
}

bool ChildProcess::sendSignal(int signalNumber) {
    if (pid_ <= 0 || status_) return false;
    return ::kill(groupLeader_ ? -pid_ : pid_, signalNumber) == 0;
}

bool ChildProcess::terminate(milliseconds grace) {
    if (pid_ <= 0 || status_) return true;
    sendSignal(SIGTERM);
    auto deadline = steady_clock::now() + grace;
    while (steady_clock::now() < deadline) {
        if (wait(milliseconds(millisecondsLeft(deadline)))) return true;
    }
    kill();
    return !running();
}

void ChildProcess::kill() {
    if (pid_ <= 0 || status_) return;
    sendSignal(SIGKILL);
    int waitStatus = 0;
    pid_t result;
    do {
        result = waitpid(pid_, &waitStatus, 0);
    } while (result < 0 && errno == EINTR);
    status_ = result == pid_ ? statusFromWait(waitStatus) : kUnknownExitStatus;
    closePidFd();
}

void waitForAny(std::span<ChildProcess* const> children, milliseconds timeout) {
    std::vector<pollfd> descriptors;
    for (ChildProcess* child : children) {
        if (child->poll()) return;
        if (child->endDescriptor() >= 0) descriptors.push_back({child->endDescriptor(), POLLIN, 0});
    }
    auto deadline = steady_clock::now() + timeout;
    if (descriptors.size() == children.size()) {
        ::poll(descriptors.data(), descriptors.size(), millisecondsLeft(deadline));
        return;
    }
    while (millisecondsLeft(deadline) > 0) {
        for (ChildProcess* child : children) {
            if (child->poll()) return;
        }
        if (!sleepStep(millisecondsLeft(deadline))) return;
    }
}

}  // namespace quelmar
