#pragma once

// Work that may block without bound, in child processes killed when the time
// is up. Plain POSIX, no toolkit: it runs before the application exists.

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
    // What each task said, in order, up to its end or the deadline; nothing
    // for a task whose child could not be started, and why not.
    std::vector<std::optional<std::string>> said;
    std::string whyNotStarted;
};

// Runs each task in a child process of its own, side by side. Every child is
// killed and reaped, every pipe closed, by the deadline and a few ms; a child
// whose parent dies is killed too. A child may call anything only because
// the program has one thread when it forks: with more, none is started.
ChildReports reportsWithin(const std::vector<ChildTask>& tasks, Clock::time_point deadline);

}  // namespace desktop
