#include "bounded_teardown.h"

#include <unistd.h>

#include <csignal>

namespace desktop {
namespace {

volatile std::sig_atomic_t statusToLeaveWith = 0;
void (*cleanUpBeforeLeaving)() = nullptr;

void leaveNow(int) {
    if (cleanUpBeforeLeaving != nullptr) {
        cleanUpBeforeLeaving();
    }
    ::_exit(statusToLeaveWith);
}

}  // namespace

void startTeardownDeadline(unsigned seconds, int status, void (*cleanUp)()) {
    statusToLeaveWith = status;
    cleanUpBeforeLeaving = cleanUp;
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
