#pragma once

// Work that may block without bound, run in child processes that are killed
// when the time is up. Plain POSIX, no toolkit: it runs before the
// application exists.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

using Clock = std::chrono::steady_clock;

// How a task in a child process tells its parent what it has learnt, as it
// learns it: what was said before the child was killed still counts.
struct ChildReport {
    int pipe;
    void say(std::string_view news) const;
};

using ChildTask = std::function<void(const ChildReport&)>;

struct ChildReports {
    // What each task said, in the tasks' order, up to its end or the
    // deadline; nothing for a task whose child could not be started.
    std::vector<std::optional<std::string>> said;
    std::string whyNotStarted;  // when a child could not be
};

// Runs each task in a child process of its own, all side by side. Every child
// is killed and reaped and every pipe closed by the deadline and a few
// milliseconds; a child whose parent dies is killed too. A child may call
// anything only because the program has one thread when it forks: with more,
// none is started.
ChildReports reportsWithin(const std::vector<ChildTask>& tasks, Clock::time_point deadline);

}  // namespace desktop
