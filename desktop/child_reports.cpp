#include "child_reports.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

struct Child {
    pid_t pid = -1;
    int pipe = -1;  // the read end; -1 once the child has closed its end
    std::string said;
};

// A child forked beside another thread may find the allocator's or libdbus's
// locks held by a thread it does not have, and wait for ever. The kernel's
// count (qemu-user's is the program's own). Why not to fork now, or nothing.
std::string whyNotToFork() {
    const int stat = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (stat < 0) {
        return std::strerror(errno);
    }
    char text[1024];
    const ssize_t n = ::read(stat, text, sizeof text - 1);
    ::close(stat);
    text[n > 0 ? n : 0] = '\0';
    const char* field = std::strrchr(text, ')');  // the end of the name, which may hold spaces
    for (int i = 0; i < 18 && field != nullptr; ++i) {
        field = std::strchr(field + 1, ' ');  // to the 20th field, the number of threads
    }
    const int count = field != nullptr ? std::atoi(field + 1) : 0;
    return count == 1
               ? std::string()
               : "the program may fork with one thread only, and it runs " + std::to_string(count);
}

// In the child: a logout's signals end it as they would have before the
// parent answered them, and so does its parent's death.
[[noreturn]] void runInChild(const ChildTask& task, pid_t parent, int pipe) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        ::signal(number, SIG_DFL);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == parent) {  // else the parent died before it could kill us
        task(ChildReport{pipe});
    }
    ::_exit(0);  // nothing of the parent's to flush or destroy
}

// A child started, or none, with the system's reason in failure.
Child start(const ChildTask& task, const std::vector<Child>& started, std::string& failure) {
    Child child;
    int ends[2];
    // Close-on-exec: no program the game starts later inherits a pipe.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure = std::strerror(errno);
        return child;
    }
    const pid_t parent = ::getpid();
    child.pid = ::fork();
    if (child.pid == 0) {
        for (const Child& sibling : started) {
            ::close(sibling.pipe);
        }
        ::close(ends[0]);
        runInChild(task, parent, ends[1]);
    }
    if (child.pid < 0) {
        failure = std::strerror(errno);
        ::close(ends[0]);
    } else {
        child.pipe = ends[0];
    }
    ::close(ends[1]);
    return child;
}

// Reads what the children say until each has closed its pipe (it ended) or
// the deadline passes. (poll passes over the pipes already closed, at -1.)
void listen(std::vector<Child>& children, Clock::time_point deadline) {
    std::vector<pollfd> pipes;
    for (const Child& child : children) {
        pipes.push_back({child.pipe, POLLIN, 0});
    }
    const auto speaking = [](const Child& child) { return child.pipe >= 0; };
    while (std::any_of(children.begin(), children.end(), speaking)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready =
            ::poll(pipes.data(), pipes.size(), std::max(static_cast<int>(left.count()), 0));
        if (ready < 0 && errno == EINTR && Clock::now() < deadline) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].revents == 0) {
                continue;
            }
            char chunk[512];
            const ssize_t n = ::read(pipes[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                children[i].said.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(children[i].pipe);
                children[i].pipe = pipes[i].fd = -1;
            }
        }
    }
}

}  // namespace

// News is short: one write, which a pipe neither splits nor shortens up to
// PIPE_BUF bytes; the child has no signal handler to interrupt it.
void ChildReport::say(std::string_view news) const {
    [[maybe_unused]] const ssize_t written = ::write(pipe, news.data(), news.size());
}

ChildReports reportsWithin(const std::vector<ChildTask>& tasks, Clock::time_point deadline) {
    ChildReports reports;
    std::vector<Child> children;
    reports.whyNotStarted = whyNotToFork();
    if (!reports.whyNotStarted.empty()) {
        children.resize(tasks.size());
    }
    for (std::size_t i = children.size(); i < tasks.size(); ++i) {
        children.push_back(start(tasks[i], children, reports.whyNotStarted));
    }
    listen(children, deadline);
    // Killing a child that has already ended is harmless until it is reaped,
    // so every child is killed: the wait is then never long.
    for (Child& child : children) {
        ::close(child.pipe);
        if (child.pid > 0) {
            ::kill(child.pid, SIGKILL);
            while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        reports.said.push_back(child.pid > 0 ? std::optional(std::move(child.said)) : std::nullopt);
    }
    return reports;
}

}  // namespace desktop
