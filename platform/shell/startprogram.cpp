#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "shell/shellexecute.h"
#include "shell/spawn.h"

namespace shell::detail {

namespace {

// What the new process reports when it could not become the program.
struct ExecFailure {
    bool inFolder;  // entering the working folder failed, not the exec
    int error;
};

// The new process: from the fork to the exec only async-signal-safe calls.
[[noreturn]] void BecomeProgram(char* const* argv, const char* folder, int input, int report) {
    DetachNewProcess();
    if (input >= 0) dup2(input, STDIN_FILENO);
    ExecFailure failure{false, 0};
    if (folder != nullptr && chdir(folder) != 0) {
        failure = {true, errno};
    } else {
        // None of our descriptors goes on into the program.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execve(argv[0], argv, environ);
        failure = {false, errno};
    }
    if (write(report, &failure, sizeof failure) < 0) {
        // Nobody to tell: the caller then takes the program for started.
    }
    _exit(127);
}

int ResultOfExec(const ExecFailure& failure) {
    if (failure.inFolder) return SE_ERR_PNF;
    switch (failure.error) {
        case ENOEXEC:
            return kNotAProgram;
        case EACCES:
        case EPERM:
            return SE_ERR_ACCESSDENIED;
        case ENOMEM:
        case EAGAIN:
            return SE_ERR_OOM;
        default:
            return SE_ERR_BADFORMAT;  // a missing interpreter, a broken program file
    }
}

}  // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder) {
    // Everything the new process needs is made before the fork.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const char* workingFolder = folder.empty() ? nullptr : folder.c_str();

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return SE_ERR_OOM;
    // A program started from a window reads no terminal.
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);

    // The program is started by an intermediate process that ends at once, so that the init
    // process adopts and reaps it; we reap the intermediate one here.
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        const pid_t child = _Fork();  // no fork handlers in a copy of a threaded process
        if (child == 0) BecomeProgram(argv.data(), workingFolder, input, report[1]);
        _exit(child < 0 ? 1 : 0);
    }
    close(report[1]);
    if (input >= 0) close(input);
    if (intermediate < 0) {
        close(report[0]);
        return SE_ERR_OOM;
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }

    // The report pipe closes without a word once the exec has succeeded.
    ExecFailure failure{};
    ssize_t got = 0;
    while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return SE_ERR_OOM;
    if (got == static_cast<ssize_t>(sizeof failure)) return ResultOfExec(failure);
    return kStarted;
}

void DetachNewProcess() {
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int sig : {SIGPIPE, SIGXFSZ, SIGCHLD}) signal(sig, SIG_DFL);
}

}  // namespace shell::detail
