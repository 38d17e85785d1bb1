/*
 * Arms an alarm whose SIGALRM handler ends the process with the stored status, unless
 * teardownFinished cancels it first.
 */
#include "bounded_teardown.h"

#include <unistd.h>

#include <csignal>

namespace desktop {
namespace {

volatile std::sig_atomic_t statusToLeaveWith = 0;

// _exit is async-signal-safe and runs no exit handlers.
void leaveNow(int) {
    ::_exit(statusToLeaveWith);
}

}  // namespace

void startTeardownDeadline(unsigned seconds, int status) {
    statusToLeaveWith = status;
    struct sigaction action {};
    action.sa_handler = leaveNow;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
}

void teardownFinished() {
    ::alarm(0);
}

}  // namespace desktop
