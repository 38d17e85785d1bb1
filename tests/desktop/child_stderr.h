#pragma once

// A piece of the program run in a child process whose standard error is a
// pipe: what it wrote there and how it ended.
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

namespace desktoptest {

struct Ending {
    int status = -1;  // the exit status; -1 when it did not exit (a signal)
    QByteArray stderrText;
};

template <typename Work>
Ending endingOfAChild(Work work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        work();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Ending ending;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        ending.stderrText.append(buffer, got);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        ending.status = WEXITSTATUS(status);
    }
    return ending;
}

}  // namespace desktoptest
