#pragma once

// Work that may block without bound, run in child processes that are killed
// when the time is up. Plain POSIX, no toolkit: it runs before the
// application exists, while the program has one thread.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

using Clock = std::chrono::steady_clock;

// How a task in a child process tells its parent what it has learnt, as it
// learns it: what was said before the child was killed still counts.
class ChildReport {
  public:
    explicit ChildReport(int pipe) : pipe_(pipe) {}
    void say(std::string_view news) const;

  private:
    int pipe_;
};

using ChildTask = std::function<void(const ChildReport&)>;

// Runs each task in a child process of its own, all side by side, and returns
// what each said, in the tasks' order: all of it for a task that ended, what
// came before the deadline for one that did not. Every child is killed and
// reaped and every pipe closed before it returns, by the deadline and a few
// milliseconds; a child whose parent dies is killed too. A task that cannot
// be started has said nothing.
std::vector<std::string> reportsWithin(const std::vector<ChildTask>& tasks,
                                       Clock::time_point deadline);

}  // namespace desktop
