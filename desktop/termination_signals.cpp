#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace desktop {
namespace {

// The handler only writes to this pipe; the event loop reads it.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t statusToLeaveWith = 0;

void noteSignal(int number) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

void endCleanlyOnTerminationSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // then the signals keep their default action
    }
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction previous {};
        ::sigaction(number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {  // else started to outlive it (nohup): so be it
            handle(number, noteSignal);
        }
    }
}

void quitApplicationOnTerminationSignals() {
    if (signalPipe[0] < 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char drained[16];
        while (::read(signalPipe[0], drained, sizeof drained) > 0) {
        }
        // Not quit(), which asks each window to close and lets one refuse:
        // the session is ending, whatever is open.
        QCoreApplication::exit(0);
    });
}

void startTeardownDeadline(unsigned seconds, int status) {
    statusToLeaveWith = status;
    handle(SIGALRM, [](int) { ::_exit(statusToLeaveWith); });
    ::alarm(seconds);
}

void teardownFinished() {
    ::alarm(0);
}

}  // namespace desktop
