#include "child_reports.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace desktop {
namespace {

struct Child {
    pid_t pid = -1;
    int pipe = -1;  // the read end; -1 once the child has closed its end
    std::string said;
};

// In the child: the signals the parent answers (a logout's) end it as they
// would have before, and so does its parent's death.
void becomeChild(pid_t parent) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        ::signal(number, SIG_DFL);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(0);  // the parent died before it could be asked to kill us
    }
}

Child start(const ChildTask& task, const std::vector<Child>& started) {
    Child child;
    int ends[2];
    // Close-on-exec: no program the game starts later inherits a pipe.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return child;
    }
    const pid_t parent = ::getpid();
    child.pid = ::fork();
    if (child.pid == 0) {
        ::close(ends[0]);
        for (const Child& sibling : started) {
            if (sibling.pipe >= 0) {
                ::close(sibling.pipe);
            }
        }
        becomeChild(parent);
        task(ChildReport(ends[1]));
        ::_exit(0);  // nothing of the parent's to flush or destroy
    }
    ::close(ends[1]);
    if (child.pid < 0) {
        ::close(ends[0]);
        return child;
    }
    child.pipe = ends[0];
    return child;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads what the children say until each has closed its pipe (it ended) or
// the deadline passes.
void listen(std::vector<Child>& children, Clock::time_point deadline) {
    for (;;) {
        std::vector<pollfd> open;
        std::vector<Child*> speaking;
        for (Child& child : children) {
            if (child.pipe >= 0) {
                open.push_back({child.pipe, POLLIN, 0});
                speaking.push_back(&child);
            }
        }
        if (open.empty()) {
            return;
        }
        const int ready = ::poll(open.data(), open.size(), millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR && Clock::now() < deadline) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].revents == 0) {
                continue;
            }
            char chunk[512];
            const ssize_t n = ::read(open[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                speaking[i]->said.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(speaking[i]->pipe);
                speaking[i]->pipe = -1;
            }
        }
    }
}

// Killing a child that has already ended is harmless until it is reaped, so
// every child is killed: the wait below is then never long.
void endAndReap(Child& child) {
    if (child.pipe >= 0) {
        ::close(child.pipe);
    }
    if (child.pid > 0) {
        ::kill(child.pid, SIGKILL);
        while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

void ChildReport::say(std::string_view news) const {
    while (!news.empty()) {
        const ssize_t n = ::write(pipe_, news.data(), news.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        news.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::vector<std::string> reportsWithin(const std::vector<ChildTask>& tasks,
                                       Clock::time_point deadline) {
    std::vector<Child> children;
    for (const ChildTask& task : tasks) {
        children.push_back(start(task, children));
    }
    listen(children, deadline);
    std::vector<std::string> reports;
    for (Child& child : children) {
        endAndReap(child);
        reports.push_back(std::move(child.said));
    }
    return reports;
}

}  // namespace desktop
